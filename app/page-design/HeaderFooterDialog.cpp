/*
 * Lays out six text boxes, three for the header and three for the footer, and hands their texts to
 * the designer together whenever one of them changes. Arrays, control ids, preset keys and
 * designer calls share the order of the Position enum, so a change to that order has to be made in
 * all of them. An event filter remembers the box that last had the focus, and the insert buttons
 * put their tokens there. Margins are read back from the designer to draw the preview's guides.
 */
#include "page-design/HeaderFooterDialog.h"

#include <QDate>
#include <QEvent>

#include "IPDF_PageDesigner.h"
#include "base/lang/LanguageLayer.h"
#include "base/lang/Localize.h"
#include "base/resources/StringTable.h"
#include "page-design/DialogRows.h"
#include "page-design/HeaderFooterTokens.h"
#include "page-design/MarkTextBox.h"
#include "page-design/PageDesignPreview.h"
#include "ui/kit/ComboBox.h"
#include "ui/kit/PushButton.h"

namespace {

constexpr int kType = IPDF_PageDesigner::kHeaderFooter;
constexpr int kFirstTextId = 1166;
constexpr int kPageFormatId = 1160;
constexpr int kDateFormatId = 1162;
constexpr int kInsertWidth = 150;
constexpr int kTextBoxHeight = 52;  // two lines, more scroll
// Margins in points after "[None specified]": an inch at the sides, half an inch above and below.
constexpr float kDefaultSideMargin = 72.0f;
constexpr float kDefaultBandMargin = 36.0f;
constexpr const char* kPositionKeys[] = {"Header_Left", "Header_Center", "Header_Right",
                                         "Footer_Left", "Footer_Center", "Footer_Right"};

}  // namespace

HeaderFooterDialog::HeaderFooterDialog(IPDF_PageDesigner& designer, FontList* fonts, int currentPage, QWidget* parent)
    : PageDesignDialog(designer, kType, QLatin1String(preset_kinds::kHeaderFooter), fonts, currentPage,
                       LoadLangString(strings::kHeaderFooterKind), parent) {
    // Today's date goes to the designer before the set-up is finished, so that date tokens have
    // values from then on. BuildControls must come before anything that calls the overrides below,
    // since they use the boxes without a null check.
    const QDate today = QDate::currentDate();
    designer.SetHeaderFooterValues(today.year(), today.month(), today.day());
    BuildControls();
    FinishSetUp();
}

void HeaderFooterDialog::BuildControls() {
    int top = kCaptionHeight + 16;
    // Three boxes share the column with two gaps of 8 between them, hence the 16 taken off.
    const int third = (kColumnWidth - 16) / 3;
    const char* headings[] = {"Header", "Footer"};
    for (int row = 0; row < 2; ++row) {
        AddHeading(QString::fromLatin1(headings[row]), top);
        top += kRowHeight + 4;
        for (int column = 0; column < 3; ++column) {
            auto* box = new MarkTextBox(this);
            // Numbers the boxes as the Position enum does: the footer's centre is 1 * 3 + 1 = 4,
            // kFooterCenter, with control id 1170.
            const int position = row * 3 + column;
            SetControlId(box, kFirstTextId + position);
            box->setGeometry(kColumnLeft + column * (third + 8), top, third, kTextBoxHeight);
            box->installEventFilter(this);
            FrameEdit(box);
            texts_[position] = box;
            connect(box, &QPlainTextEdit::textChanged, this, [this] { HandTexts(); });
        }
        top += kTextBoxHeight + 8;
    }
    // Gives the insert buttons a target before any box has had the focus, so lastText_ is not null
    // when a token is inserted.
    lastText_ = texts_[kHeaderLeft];
    const int selectorWidth = kColumnWidth - kInsertWidth - 8;
    pageFormats_ = NewSelector(this, kPageFormatId, QRect(kColumnLeft, top, selectorWidth, kRowHeight));
    for (const char* format : kPageNumberFormats)
        pageFormats_->AddString(QString::fromLatin1(format));
    // Index 4 is "Page 1 of n"; for the dates below, index 4 is "mm/dd/yyyy".
    pageFormats_->SetCurSel(4);
    auto* insertPage = new PushButton(QStringLiteral("Insert Page Number"), this);
    insertPage->setGeometry(kWidth - kMargin - kInsertWidth, top, kInsertWidth, kRowHeight);
    top += kRowHeight + 6;
    dateFormats_ = NewSelector(this, kDateFormatId, QRect(kColumnLeft, top, selectorWidth, kRowHeight));
    for (const char* format : kDateFormats)
        dateFormats_->AddString(QString::fromLatin1(format));
    dateFormats_->SetCurSel(4);
    auto* insertDate = new PushButton(QStringLiteral("Insert Date"), this);
    insertDate->setGeometry(kWidth - kMargin - kInsertWidth, top, kInsertWidth, kRowHeight);
    top += kRowHeight + 10;
    AddFontRow(top);
    top += kRowHeight + 10;
    AddMarginBlock(top);
    connect(insertPage, &QAbstractButton::clicked, this, &HeaderFooterDialog::InsertPageNumber);
    connect(insertDate, &QAbstractButton::clicked, this, &HeaderFooterDialog::InsertDate);
}

// The box is noted when it gains the focus because a click on an insert button can take the focus
// away before the token is placed. The event is only watched and goes on to the base class.
bool HeaderFooterDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        for (MarkTextBox* box : texts_) {
            if (box == watched)
                lastText_ = box;
        }
    }
    return PageDesignDialog::eventFilter(watched, event);
}

// The list follows the Position order. A null text from the designer shows as an empty box.
void HeaderFooterDialog::ShowDesignerValues() {
    const char16_t* values[] = {Designer().GetHeaderLeft(kType),   Designer().GetHeaderCenter(kType),
                                Designer().GetHeaderRight(kType),  Designer().GetFooterLeft(kType),
                                Designer().GetFooterCenter(kType), Designer().GetFooterRight(kType)};
    for (int i = 0; i < kPositionCount; ++i)
        texts_[i]->SetMarkText(values[i] ? QString::fromUtf16(values[i]) : QString());
}

void HeaderFooterDialog::ResetToDefaults() {
    ResetFontRow();
    ResetMargins(kDefaultSideMargin, kDefaultSideMargin, kDefaultBandMargin, kDefaultBandMargin);
    for (MarkTextBox* box : texts_)
        box->SetMarkText(QString());
    // Called directly because HandTexts does nothing until the set-up is finished, and the emptied
    // texts must reach the designer in either case.
    HandTextsNow();
    Designer().SetPageRange(kType, -1, -1, 1, 1);
}

void HeaderFooterDialog::UpdateGuides() {
    float left = 0, right = 0, top = 0, bottom = 0;
    Designer().GetMargins(kType, &left, &right, &top, &bottom);
    Preview()->SetMarginGuides(MarginGuides{left, right, top, bottom});
}

// A box filled during set-up also signals a change. Without the check, filling the first box would
// hand over all six while the others are still empty, overwriting the designer's texts.
void HeaderFooterDialog::HandTexts() {
    if (!IsSetUp())
        return;
    HandTextsNow();
    Changed();
}

void HeaderFooterDialog::HandTextsNow() {
    // The strings are held in an array so that the pointers passed below stay valid through both
    // calls. Entries 0 to 2 are the header, 3 to 5 the footer.
    std::array<std::u16string, kPositionCount> texts;
    for (int i = 0; i < kPositionCount; ++i)
        texts[i] = texts_[i]->MarkText().toStdU16String();
    Designer().SetHeaderTexts(kType, texts[0].c_str(), texts[1].c_str(), texts[2].c_str());
    Designer().SetFooterTexts(kType, texts[3].c_str(), texts[4].c_str(), texts[5].c_str());
}

void HeaderFooterDialog::InsertToken(const QString& token) {
    lastText_->InsertAtCaret(token);
    // The focus goes back to the box so that the user can type on after the token.
    lastText_->setFocus();
}

void HeaderFooterDialog::InsertPageNumber() {
    // A negative selection index falls back to the first format. Index 4 gives "<<Page 1 of n>>".
    InsertToken(MacroToken(kPageNumberFormats[std::max(pageFormats_->GetCurSel(), 0)]));
}

void HeaderFooterDialog::InsertDate() { InsertToken(MacroToken(kDateFormats[std::max(dateFormats_->GetCurSel(), 0)])); }

// One box with visible text is enough; boxes holding nothing but spaces or line breaks count as
// empty.
QString HeaderFooterDialog::ApplyProblem() const {
    for (const MarkTextBox* box : texts_) {
        if (!box->toPlainText().trimmed().isEmpty())
            return {};
    }
    return LoadLangString(strings::kHeaderFooterTextNeeded);
}

void HeaderFooterDialog::AddPresetValues(PresetValues& values) const {
    for (int i = 0; i < kPositionCount; ++i)
        values.append({QLatin1String(kPositionKeys[i]), texts_[i]->MarkText()});
}

// All six boxes are replaced, so texts from before the preset do not stay behind. The closing call
// hands them over even while the set-up is unfinished.
void HeaderFooterDialog::ApplyPresetValues(const PresetValues& values) {
    for (int i = 0; i < kPositionCount; ++i)
        texts_[i]->SetMarkText(PresetValue(values, QLatin1String(kPositionKeys[i])));
    HandTextsNow();
}
