/*
 * Edits a Bates number and the header and footer places it is stamped at, and writes both to the
 * page designer. Each edit or box click calls HandNumber, which after set-up runs HandNumberNow:
 * it reads the fields through ShownNumber, builds one token and puts it in every checked place.
 * Opening the dialog goes the other way, from the designer's numbering and, for a found mark, from
 * the tokens in its texts. The order of positions_ is shared by the labels, preset keys and
 * designer texts.
 */
#include "page-design/BatesDialog.h"

#include "IPDF_PageDesigner.h"
#include "base/lang/LanguageLayer.h"
#include "base/lang/Localize.h"
#include "base/resources/StringTable.h"
#include "page-design/DesignerValues.h"
#include "ui/kit/ColorSwatchButton.h"
#include "ui/kit/CheckBox.h"
#include "ui/kit/SkinnedEdit.h"

namespace {

constexpr int kType = IPDF_PageDesigner::kBates;
constexpr int kPrefixId = 1166;
constexpr int kStartId = 1167;
constexpr int kSuffixId = 1168;
constexpr int kSampleId = 1169;
// The six boxes take consecutive ids from here, 1588 to 1593.
constexpr int kFirstPositionId = 1588;
// Indexes 0 to 2 are the header and 3 to 5 the footer. kFlagKeys, positions_ and the text arrays
// below use the same order, so a change to one has to be made in all of them.
constexpr const char* kPositionNames[] = {"Left", "Center", "Right", "Left", "Center", "Right"};
constexpr const char* kFlagKeys[] = {"HeaderLeft", "HeaderCenter", "HeaderRight",
                                     "FooterLeft", "FooterCenter", "FooterRight"};
constexpr char kPrefixKey[] = "Prefix";
constexpr char kSuffixKey[] = "Suffix";
constexpr char kStartKey[] = "StartAt";
constexpr char kFirstNumber[] = "0001";  // four digits from 1

}  // namespace

BatesDialog::BatesDialog(IPDF_PageDesigner& designer, FontList* fonts, int currentPage, bool markFound, QWidget* parent)
    : PageDesignDialog(designer, kType, QLatin1String(preset_kinds::kBates), fonts, currentPage,
                       LoadLangString(strings::kBatesCaption), parent),
      markFound_(markFound) {
    BuildControls();
    FinishSetUp();
    // HandNumber returns at once while IsSetUp() is false, so it is called last.
    HandNumber();
}

void BatesDialog::BuildControls() {
    int top = kCaptionHeight + 16;
    AddHeading(QStringLiteral("Content"), top);
    top += kRowHeight + 4;
    const int half = kColumnWidth / 2;
    AddLabel(QStringLiteral("Header:"), top, kColumnLeft, half);
    AddLabel(QStringLiteral("Footer:"), top, kColumnLeft + half, half);
    top += kRowHeight;
    const int cell = half / 3;
    for (int i = 0; i < kPositionCount; ++i) {
        auto* box = new CheckBox(QString::fromLatin1(kPositionNames[i]), this);
        SetControlId(box, kFirstPositionId + i);
        // The quotient picks the header or footer half and the remainder the cell in it: box 4
        // gives 1 and 1, the middle cell of the footer half.
        box->setGeometry(kColumnLeft + (i / 3) * half + (i % 3) * cell, top, cell, kRowHeight);
        positions_[static_cast<size_t>(i)] = box;
        connect(box, &QAbstractButton::clicked, this, [this] { HandNumber(); });
    }
    positions_[0]->SetCheck(1);
    top += kRowHeight + 8;
    // Each row holds the address of the member that receives its edit, so one loop can create all
    // four and fill the pointers used below.
    const struct {
        SkinnedEdit** edit;
        int id;
        const char* label;
    } rows[] = {{&prefix_, kPrefixId, "Prefix:"},
                {&start_, kStartId, "Start At:"},
                {&suffix_, kSuffixId, "Suffix:"},
                {&sample_, kSampleId, "Preview:"}};
    for (const auto& row : rows) {
        AddLabel(QString::fromLatin1(row.label), top);
        auto* edit = new SkinnedEdit(this);
        SetControlId(edit, row.id);
        edit->setGeometry(kColumnLeft + kLabelWidth, top, kColumnWidth - kLabelWidth, kRowHeight);
        FrameEdit(edit, nullptr, row.id == kSampleId);
        *row.edit = edit;
        top += kRowHeight + 6;
    }
    sample_->setReadOnly(true);
    // The text is set before textChanged is connected, so this first fill triggers nothing.
    // sample_ is not connected at all, because HandNumberNow writes it.
    start_->setText(QLatin1String(kFirstNumber));
    for (SkinnedEdit* edit : {prefix_, start_, suffix_})
        connect(edit, &QLineEdit::textChanged, this, [this] { HandNumber(); });
    top += 4;
    AddFontRow(top);
    top += kRowHeight + 6;
    AddOpacityRow(top);
    top += kRowHeight + 6;
    AddMarginBlock(top);
}

void BatesDialog::ShowDesignerValues() {
    BatesNumber number;
    // A digit count of 0 or less is raised to 1; BatesStartText still shows at least four
    // characters, so a start of 1 appears as 0001.
    number.digits = std::max(Designer().GetBatesDigits(), 1);
    number.start = Designer().GetBatesStart();
    if (const char16_t* prefix = Designer().GetBatesPrefix())
        number.prefix = QString::fromUtf16(prefix);
    if (const char16_t* suffix = Designer().GetBatesSuffix())
        number.suffix = QString::fromUtf16(suffix);
    prefix_->setText(number.prefix);
    suffix_->setText(number.suffix);
    start_->setText(BatesStartText(number));
    // Runs last so that a token found in the mark replaces the numbering shown just above.
    if (markFound_)
        LoadFromMark();
}

// Checks each place that has any text, even text without a token. The number comes from the first
// token in position order: with tokens at header right and footer left, header right wins. If no
// text parses, the fields keep the designer's numbering.
void BatesDialog::LoadFromMark() {
    const char16_t* texts[] = {Designer().GetHeaderLeft(kType),   Designer().GetHeaderCenter(kType),
                               Designer().GetHeaderRight(kType),  Designer().GetFooterLeft(kType),
                               Designer().GetFooterCenter(kType), Designer().GetFooterRight(kType)};
    bool parsed = false;
    for (int i = 0; i < kPositionCount; ++i) {
        const QString text = texts[i] ? QString::fromUtf16(texts[i]) : QString();
        positions_[static_cast<size_t>(i)]->SetCheck(text.isEmpty() ? 0 : 1);
        BatesNumber number;
        if (!parsed && ParseBatesToken(text, number)) {
            parsed = true;
            prefix_->setText(number.prefix);
            suffix_->setText(number.suffix);
            start_->setText(BatesStartText(number));
        }
    }
}

void BatesDialog::ResetToDefaults() {
    ResetFontRow();
    ResetOpacity();
    ResetMargins(0, 0, 0, 0);
    ColorButton()->SetColor(ArgbOfColorRef(0));
    Designer().SetColor(kType, 0);
    for (int i = 0; i < kPositionCount; ++i)
        positions_[static_cast<size_t>(i)]->SetCheck(i == 0 ? 1 : 0);
    prefix_->clear();
    suffix_->clear();
    start_->setText(QLatin1String(kFirstNumber));
    // setText emits textChanged only when the text differs, so a reset that moves nothing but the
    // boxes still needs this call to reach the designer.
    HandNumberNow();
    Designer().SetPageRange(kType, -1, -1, 1, 1);
}

BatesNumber BatesDialog::ShownNumber() const { return BatesNumberOf(start_->text(), prefix_->text(), suffix_->text()); }

bool BatesDialog::HandNumberNow() {
    const BatesNumber number = ShownNumber();
    // The preview joins the start text exactly as typed and is refreshed even when the fields are
    // refused below.
    sample_->setText(number.prefix + start_->text() + number.suffix);
    if (!AreBatesFieldsValid(number.prefix, number.suffix))
        return false;
    // texts holds pointers into this string, so it has to live until both setter calls are done.
    // Prefix A with start 0007 gives the fields 4, 7, A and an empty suffix.
    const std::u16string token = BuildBatesToken(number).toStdU16String();
    std::array<const char16_t*, kPositionCount> texts{};
    // An unchecked place gets an empty text rather than null, which LoadFromMark reads back as
    // unchecked.
    for (int i = 0; i < kPositionCount; ++i)
        texts[static_cast<size_t>(i)] = positions_[static_cast<size_t>(i)]->GetCheck() ? token.c_str() : u"";
    Designer().SetHeaderTexts(kType, texts[0], texts[1], texts[2]);
    Designer().SetFooterTexts(kType, texts[3], texts[4], texts[5]);
    const std::u16string prefix = number.prefix.toStdU16String();
    const std::u16string suffix = number.suffix.toStdU16String();
    Designer().SetBatesNumbering(number.digits, number.start, prefix.c_str(), suffix.c_str());
    return true;
}

void BatesDialog::HandNumber() {
    if (!IsSetUp())
        return;
    if (!HandNumberNow()) {
        ShowProblem(LoadLangString(strings::kBatesSeparatorRefused));
        return;
    }
    Changed();
}

// The separator check comes first, so its message wins when no place is checked either. One
// checked box is enough to pass.
QString BatesDialog::ApplyProblem() const {
    const BatesNumber number = ShownNumber();
    if (!AreBatesFieldsValid(number.prefix, number.suffix))
        return LoadLangString(strings::kBatesSeparatorRefused);
    for (const CheckBox* box : positions_) {
        if (box->GetCheck())
            return {};
    }
    return LoadLangString(strings::kBatesPlaceNeeded);
}

void BatesDialog::AddPresetValues(PresetValues& values) const {
    values.append({QLatin1String(kPrefixKey), prefix_->text()});
    values.append({QLatin1String(kSuffixKey), suffix_->text()});
    // The start is stored as typed, not as a number, because its length sets the digit count:
    // 000012 means six digits.
    values.append({QLatin1String(kStartKey), start_->text()});
    for (int i = 0; i < kPositionCount; ++i)
        values.append({QLatin1String(kFlagKeys[i]), QString::number(positions_[static_cast<size_t>(i)]->GetCheck())});
}

void BatesDialog::ApplyPresetValues(const PresetValues& values) {
    prefix_->setText(PresetValue(values, QLatin1String(kPrefixKey)));
    suffix_->setText(PresetValue(values, QLatin1String(kSuffixKey)));
    start_->setText(PresetValue(values, QLatin1String(kStartKey)));
    // A flag whose text is not a number reads as 0 and leaves its box unchecked.
    for (int i = 0; i < kPositionCount; ++i)
        positions_[static_cast<size_t>(i)]->SetCheck(PresetValue(values, QLatin1String(kFlagKeys[i])).toInt());
    // Hands on the preset even if its texts equal the shown ones and textChanged stays silent.
    HandNumberNow();
}
