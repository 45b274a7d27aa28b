// SetDestinationDlg: the small prompt that asks the user to scroll the page view to the
// place a bookmark should point at and press OK. It stays open beside the page view (which
// stays usable; the wheel over the prompt scrolls the page view); OK writes the page view's
// current place into the bookmark tree's selected bookmark, Cancel writes nothing. The tree
// keeps one prompt and shows it again on every use.
#pragma once

#include <QPointer>

#include "ui/kit/CVktEdt_SkinnedDialog.h"

class CVktEdt_PDFView;
class CVktEdt_PushButton;
class CVktEdt_TreeCtrl2;

class SetDestinationDlg : public CVktEdt_SkinnedDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 400;
    static constexpr int kHeight = 170;

    SetDestinationDlg(CVktEdt_TreeCtrl2* tree, CVktEdt_PDFView* pageView);

    // Places the prompt over the middle of the window.
    void CentreOver(QWidget* window);
    // Hides the prompt and writes the page view's current place into the selected bookmark.
    void OnOK();
    void OnCancel();

protected:
    void PaintClient(QPainter& painter) override;
    void wheelEvent(QWheelEvent* event) override;
    void reject() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<CVktEdt_TreeCtrl2> tree_;
    QPointer<CVktEdt_PDFView> pageView_;
    CVktEdt_PushButton* ok_;
    CVktEdt_PushButton* cancel_;
    QImage picture_;
};
