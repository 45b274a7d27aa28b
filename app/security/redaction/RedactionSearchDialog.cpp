/*
 * Scans pages for a text or a chosen pattern and turns the selected finds into marks. Scan starts
 * a RedactScan, which hands over finds page by page through AddFinds and reports its end to
 * ScanEnded. The list and finds_ grow together, each line storing the index of its find, so they
 * must be cleared together. The marking itself is left to the markFind_ callback, and the dialog
 * closes once something was marked.
 */
#include "security/redaction/RedactionSearchDialog.h"

#include <QLabel>
#include <QListWidget>

#include <algorithm>

#include "base/host/DocumentInterface.h"
#include "security/redaction/RedactionTexts.h"
#include "ui/kit/ComboBox.h"
#include "ui/kit/DropDownItem.h"
#include "ui/kit/SkinnedEdit.h"
#include "ui/kit/PushButton.h"

namespace {

using namespace redaction_texts;

constexpr int kWidth = 480;
constexpr int kHeight = 360;
constexpr int kRow = 30;
constexpr int kButtonWidth = 110;
constexpr int kGap = 10;

// The kinds in the order the list offers them, each named by what it looks for.
struct KindEntry {
    RedactSearchKind kind;
    unsigned name;
};
// The kind travels as the item's data, so the entries can be reordered freely; the first one is
// preselected.
constexpr KindEntry kKinds[] = {
    {RedactSearchKind::Literal, kKindLiteral},
    {RedactSearchKind::IdCard, kKindIdCard},
    {RedactSearchKind::Mobile, kKindMobile},
    {RedactSearchKind::InternationalPhone, kKindInternationalPhone},
    {RedactSearchKind::GroupedPhone, kKindGroupedPhone},
    {RedactSearchKind::BankCard, kKindBankCard},
    {RedactSearchKind::Email, kKindEmail},
};

}  // namespace

RedactionSearchDialog::RedactionSearchDialog(DocumentInterface* document, int currentPage, FindMarker markFind,
                                             QWidget* parent)
    : RedactionUiDialog(RedactionText(kSearchTitle), QSize(kWidth, kHeight), parent), document_(document),
      currentPage_(currentPage), markFind_(std::move(markFind)) {
    // The kinds say what they look for, so they take a row of their own with Scan; the text
    // to find and the scope share the next.
    constexpr int kScanWidth = 100;
    constexpr int kScopeWidth = 130;
    int top = BodyTop();
    kind_ = new ComboBox(this);
    for (const KindEntry& entry : kKinds)
        kind_->AddString(RedactionText(entry.name))->SetData(static_cast<int>(entry.kind));
    kind_->SetCurSel(0);
    kind_->setGeometry(BodyLeft(), top, BodyWidth() - kScanWidth - kGap, kRow);
    auto* scan = new PushButton(RedactionText(kScan), this);
    scan->setGeometry(BodyLeft() + BodyWidth() - kScanWidth, top, kScanWidth, kRow);
    top += kRow + kGap;
    text_ = new SkinnedEdit(this);
    ThemeEditBox(*text_);
    text_->setGeometry(BodyLeft(), top, BodyWidth() - kScopeWidth - kGap, kRow);
    scope_ = new ComboBox(this);
    // Scan compares the selected position with kCurrentPage, so the order of these two entries
    // matters.
    scope_->AddString(RedactionText(redaction_texts::kAllPages))->SetData(kAllPages);
    scope_->AddString(RedactionText(redaction_texts::kCurrentPage))->SetData(kCurrentPage);
    scope_->SetCurSel(0);
    scope_->setGeometry(BodyLeft() + BodyWidth() - kScopeWidth, top, kScopeWidth, kRow);
    top += kRow + kGap;
    list_ = new QListWidget(this);
    // Finds arrive selected; this mode lets the user take single lines or ranges out again.
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setGeometry(BodyLeft(), top, BodyWidth(), 150);
    top += 156;
    status_ = new QLabel(RedactionText(kSearchHint), this);
    status_->setWordWrap(true);
    status_->setGeometry(BodyLeft(), top, BodyWidth(), 36);

    const int buttonsTop = height() - kFrameWidth - kRow - 14;
    mark_ = new PushButton(RedactionText(kMarkSelected), this);
    mark_->setGeometry(width() - kMargin - kButtonWidth, buttonsTop, kButtonWidth, kRow);
    mark_->setEnabled(false);
    auto* cancel = new PushButton(RedactionText(kCancel), this);
    cancel->SetLook(PushButton::Look::kSecondary);
    cancel->setGeometry(mark_->x() - 100, buttonsTop, 90, kRow);
    connect(scan, &QAbstractButton::clicked, this, &RedactionSearchDialog::Scan);
    connect(mark_, &QAbstractButton::clicked, this, [this] { MarkSelected(); });
    connect(cancel, &QAbstractButton::clicked, this, &QDialog::reject);
}

RedactionSearchDialog::~RedactionSearchDialog() = default;

// Both accept and reject end up here, so the scan is dropped whichever way the dialog closes.
void RedactionSearchDialog::done(int result) {
    // Closing ends the scan: its worker is waited for here.
    scan_.reset();
    RedactionUiDialog::done(result);
}

void RedactionSearchDialog::Scan() {
    if (!document_)
        return;
    // The old scan is stopped before its finds are dropped, so the new list starts from nothing.
    if (scan_)
        scan_->Stop();
    finds_.clear();
    list_->clear();
    const DropDownItem* chosen = kind_->GetSelectedItem();
    const auto kind = chosen ? static_cast<RedactSearchKind>(chosen->GetData()) : RedactSearchKind::Literal;
    const QString literal = text_->text();
    mark_->setEnabled(false);
    // Only a literal search needs text; the other kinds can run with the box empty. The former
    // finds are already gone at this point.
    if (kind == RedactSearchKind::Literal && literal.isEmpty()) {
        status_->setText(RedactionText(kEnterText));
        return;
    }
    const bool current = scope_->GetCurSel() == kCurrentPage;
    // Page indexes count from 0 and the last one is included: all of a document of 12 pages is 0
    // to 11, the current page 4 is 4 to 4.
    scanFirst_ = current ? currentPage_ : 0;
    scanLast_ = current ? currentPage_ : document_->GetPageCount() - 1;
    pagesScanned_ = 0;
    // Made on the first scan and reused for later ones. Its callbacks hold this dialog, which is
    // why the dialog owns it and drops it on closing.
    if (!scan_) {
        scan_ = std::make_unique<RedactScan>(
            *document_, [this](int page, std::vector<RedactSearchMatch> finds) { AddFinds(page, std::move(finds)); },
            [this](RedactScan::End end) { ScanEnded(end); });
    }
    // Shown before the start: should the scan end at once, its final status must not be
    // overwritten by the progress line.
    ShowProgress();
    scan_->Start(kind, literal, scanFirst_, scanLast_);
}

void RedactionSearchDialog::AddFinds(int page, std::vector<RedactSearchMatch> finds) {
    // Worked out from the page's index rather than counted up: with a first page of 4, finds for
    // page 6 mean 3 pages scanned. This relies on pages arriving in ascending order.
    pagesScanned_ = page - scanFirst_ + 1;
    for (RedactSearchMatch& find : finds) {
        // The found text is filled in last, so a "%1" inside it is not replaced. The page number
        // is shown counting from 1.
        auto* line = new QListWidgetItem(RedactionText(kFindLine).arg(find.pageIndex + 1).arg(find.text));
        // The size before the push below is the index this find will get, so the first line stores
        // 0.
        line->setData(Qt::UserRole, static_cast<int>(finds_.size()));
        list_->addItem(line);
        // An item can only be selected once it belongs to a list, so this follows addItem.
        line->setSelected(true);
        finds_.push_back(std::move(find));
    }
    mark_->setEnabled(!finds_.empty());
    ShowProgress();
}

// Names the page being worked on, one past those finished: 3 of 12 done shows 4. After the last
// page the limit keeps it at 12 instead of 13.
void RedactionSearchDialog::ShowProgress() {
    status_->setText(RedactionText(kScanning)
                         .arg(static_cast<int>(finds_.size()))
                         .arg(std::min(pagesScanned_ + 1, scanLast_ - scanFirst_ + 1))
                         .arg(scanLast_ - scanFirst_ + 1));
}

void RedactionSearchDialog::ScanEnded(RedactScan::End end) {
    switch (end) {
    case RedactScan::End::kComplete:
        status_->setText(finds_.empty() ? RedactionText(kNoFinds)
                                        : RedactionText(kFinds).arg(static_cast<int>(finds_.size())));
        mark_->setEnabled(!finds_.empty());
        break;
    case RedactScan::End::kEdited:
        // The finds were read from the document as it was: their places may no longer hold.
        finds_.clear();
        list_->clear();
        mark_->setEnabled(false);
        status_->setText(RedactionText(kScanStoppedByEdit));
        break;
    // Changes only the status; the list and the button stay as they were.
    case RedactScan::End::kNoCopy: status_->setText(RedactionText(kNoCopyToScan)); break;
    }
}

// Answers the sum of what markFind_ returned for the selected lines. With 0 the dialog stays open,
// so the user can choose or scan again.
int RedactionSearchDialog::MarkSelected() {
    if (!document_ || !markFind_)
        return 0;
    // Marking changes the document: a scan still running ends with the finds listed so far.
    if (IsScanning()) {
        // Left running, the scan could end as edited once the first mark changes the document, and
        // ScanEnded would then empty finds_ while the loop below reads it. Ending it as complete
        // keeps the finds.
        scan_->Stop();
        ScanEnded(RedactScan::End::kComplete);
    }
    int made = 0;
    for (const QListWidgetItem* line : list_->selectedItems()) {
        const int index = line->data(Qt::UserRole).toInt();
        // Guards the access to finds_ below, should a line carry an index that has no find.
        if (index < 0 || index >= static_cast<int>(finds_.size()))
            continue;
        const RedactSearchMatch& find = finds_[static_cast<size_t>(index)];
        made += markFind_(find.pageIndex, find.rects);
    }
    if (made > 0)
        accept();
    return made;
}
