/*
 * Lists a document's digital signatures with the result of checking each. Showing the panel and
 * the validate button both lead to Refresh, which rebuilds the list from cache_; the button first
 * empties the cache so that the results are worked out anew. The other button hands its command to
 * the page view.
 */
#include "panels/signatures/SignatureListPanel.h"

#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPaintEvent>
#include <QVBoxLayout>

#include "IPDF_Document.h"
#include "base/host/DocumentInterface.h"
#include "security/look/SidePanelStyle.h"
#include "security/signatures/SignatureMarks.h"
#include "security/signatures/SignatureResultText.h"
#include "security/signatures/SignatureTexts.h"
#include "ui/kit/PushButton.h"
#include "view/PdfView.h"
#include "view/PageViewCommandIds.h"

namespace {

using namespace signature_texts;

constexpr int kMargin = 14;
// The side of each signature's mark, in pixels.
constexpr int kMarkSide = 22;

}  // namespace

SignatureListPanel::SignatureListPanel(PdfView* pageView, QWidget* parent) : QWidget(parent), pageView_(pageView) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    title_ = new QLabel(SignatureText(kPanelTitle), this);
    QFont bold = title_->font();
    bold.setBold(true);
    title_->setFont(bold);
    list_ = new QListWidget(this);
    list_->setWordWrap(true);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* buttons = new QHBoxLayout;
    auto* validate = new PushButton(SignatureText(kValidateAll), this);
    auto* ids = new PushButton(SignatureText(kDigitalIdsButton), this);
    ids->SetLook(PushButton::Look::kSecondary);
    buttons->addWidget(validate);
    buttons->addWidget(ids);
    layout->addWidget(title_);
    // The stretch of 1 gives the list all spare height, while the title and the buttons keep
    // theirs.
    layout->addWidget(list_, 1);
    layout->addLayout(buttons);
    connect(validate, &QAbstractButton::clicked, this, [this] { Refresh(true); });
    connect(ids, &QAbstractButton::clicked, this, [this] {
        if (pageView_)
            pageView_->OnCommand(view_commands::kDigitalIds);
    });
}

int SignatureListPanel::SignatureCount() const { return list_->count(); }

void SignatureListPanel::Refresh(bool force) {
    // The old rows go first, so the early return below leaves just the placeholder when there is
    // no document, engine or path.
    list_->clear();
    DocumentInterface* document = pageView_ ? pageView_->Document() : nullptr;
    IPDF_Document* engine = document ? document->GetPDFDocument() : nullptr;
    const char16_t* path = document ? document->GetPathName() : nullptr;
    if (!engine || !path) {
        list_->addItem(SignatureText(kNoSignatures));
        return;
    }
    // A fresh cache has no stored results, so this has to come before ResultsFor.
    if (force)
        cache_ = SignatureResultCache();
    const std::vector<DocumentSignature>& signatures = cache_.ResultsFor(QString::fromStdU16String(path), engine);
    if (signatures.empty())
        list_->addItem(SignatureText(kNoSignatures));
    // The marks are read by the index of their signature, so both vectors must have the same order
    // and length.
    const std::vector<StatusIcon> marks = SignatureMarks(signatures);
    for (size_t i = 0; i < signatures.size(); ++i) {
        const DocumentSignature& signature = signatures[i];
        // The list takes ownership of the item in addItem and deletes it at the next clear().
        auto* item = new QListWidgetItem(
            StatusIconImage(marks[i], kMarkSide),
            signature.fieldName + QLatin1Char('\n') + SignatureResultLines(signature).join(QLatin1Char('\n')));
        // The page index and the mark travel with the row as data, so they can be read without
        // parsing its text.
        item->setData(Qt::UserRole, signature.pageIndex);
        item->setData(kMarkRole, static_cast<int>(marks[i]));
        list_->addItem(item);
    }
}

// Not forced, so showing the panel again can use results that the cache still holds.
void SignatureListPanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    Refresh(false);
}

void SignatureListPanel::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), SidePanelStyle::Current().panelBackground);
}
