// CVktEdt_ShowView: the reading view of one document window. It holds the page view and lays
// it out over its whole area, and passes a refresh of the document on to it.
#pragma once

#include <QWidget>

class AppHostCore;
class CVktEdt_PDFView;
class iVktEdt_Document;

class CVktEdt_ShowView : public QWidget {
    Q_OBJECT
public:
    // The document and the host must outlive the view.
    CVktEdt_ShowView(iVktEdt_Document* document, AppHostCore& host, QWidget* parent = nullptr);

    CVktEdt_PDFView* PageView() const { return pageView_; }
    // Lays the children out, then lets the page view make its viewer at its final size.
    void OnInitialUpdate();
    void RecalcLayout();
    // The page view replaces its engine viewer (after the document was saved or reloaded).
    void RefreshAll();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    CVktEdt_PDFView* pageView_;
};
