// CSignaturesPanel: the right panel's list of the document's digital signatures with what
// checking each found; "Validate All" checks them again, "Digital IDs…" opens the IDs.
#pragma once

#include <QWidget>

#include "panels/signatures/SignatureResultCache.h"

class CVktEdt_PDFView;
class QLabel;
class QListWidget;

class CSignaturesPanel : public QWidget {
    Q_OBJECT
public:
    CSignaturesPanel(CVktEdt_PDFView* pageView, QWidget* parent);

    // Lists the signatures of the page view's document; again only when its file changed,
    // unless forced.
    void Refresh(bool force);
    int SignatureCount() const;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    CVktEdt_PDFView* pageView_;
    QLabel* title_;
    QListWidget* list_;
    SignatureResultCache cache_;
};
