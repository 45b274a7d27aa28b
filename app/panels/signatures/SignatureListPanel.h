// SignatureListPanel: the right panel's list of the document's digital signatures, each with its
// mark (SignatureMarks) and what checking it found; "Validate All" checks them again,
// "Digital IDs…" opens the IDs.
#pragma once

#include <Qt>
#include <QWidget>

#include "panels/signatures/SignatureResultCache.h"

class PdfView;
class QLabel;
class QListWidget;

class SignatureListPanel : public QWidget {
    Q_OBJECT
public:
    // The item data of a listed signature that holds its mark (a StatusIcon value).
    static constexpr int kMarkRole = Qt::UserRole + 1;

    SignatureListPanel(PdfView* pageView, QWidget* parent);

    // Lists the signatures of the page view's document; again only when its file changed,
    // unless forced.
    void Refresh(bool force);
    int SignatureCount() const;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    PdfView* pageView_;
    QLabel* title_;
    QListWidget* list_;
    SignatureResultCache cache_;
};
