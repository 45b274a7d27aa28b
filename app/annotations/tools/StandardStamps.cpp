/*
 * Holds the table of standard stamps and works out the text, width and second line that go with an
 * entry. Widths are estimated from character counts instead of font metrics, so they do not depend
 * on the fonts installed.
 */
#include "annotations/tools/StandardStamps.h"

#include <algorithm>
#include <iterator>

#include "IPDF_Annot.h"
#include "annotations/tools/AnnotSettings.h"
#include "base/host/StampChooser.h"
#include "base/lang/LanguageLayer.h"
#include "base/resources/StringTable.h"

namespace {

// Red goes into the lowest byte, the reverse of Qt's QRgb: kGreen, from 46, 125 and 50, becomes
// 0x00327D2E.
constexpr int Rgb(int red, int green, int blue) { return red | (green << 8) | (blue << 16); }

constexpr int kGreen = Rgb(46, 125, 50);
constexpr int kOrange = Rgb(239, 108, 0);
constexpr int kRed = Rgb(198, 40, 40);
constexpr int kGrey = Rgb(97, 97, 97);
constexpr int kBlue = Rgb(21, 101, 192);

constexpr int kFramedFilled = 0;
constexpr int kOutlined = 1;

// An entry's position is its index and the first entry is the fallback, so reordering changes
// which stamp an index selects.
constexpr StandardStamp kStamps[] = {
    {strings::kStampApproved, "check", kFramedFilled, 1, kGreen},
    {strings::kStampExperimental, "", kOutlined, 0, kOrange},
    {strings::kStampNotApproved, "cross", kOutlined, 0, kRed},
    {strings::kStampAsIs, "", kOutlined, 0, kGrey},
    {strings::kStampExpired, "cross", kFramedFilled, 1, kRed},
    {strings::kStampNotForPublicRelease, "", kOutlined, 0, kRed},
    {strings::kStampConfidential, "", kOutlined, 0, kOrange},
    {strings::kStampFinal, "check", kFramedFilled, 1, kGreen},
    {strings::kStampSold, "", kOutlined, 0, kGrey},
    {strings::kStampDepartmental, "", kOutlined, 0, kBlue},
    {strings::kStampForComment, "", kOutlined, 0, kBlue},
    {strings::kStampTopSecret, "", kFramedFilled, 1, kRed},
    {strings::kStampDraft, "", kOutlined, 0, kGrey},
    {strings::kStampForPublicRelease, "check", kOutlined, 0, kGreen},
};

// The text of a stamp is sized by how much room the second line leaves.
constexpr float kTextShareWithLine = 0.38f;
constexpr float kTextShareAlone = 0.46f;
constexpr float kNarrowShare = 0.55f;
constexpr float kIconWidth = 1.25f;
constexpr float kIconGap = 0.22f;
constexpr float kLineFontSize = 10.08f;
// Single precision, as the width was always computed.
constexpr float kFrameAllowance = 58.799995f;
constexpr float kNarrowest = 150.0f;
constexpr float kWidest = 320.0f;
constexpr char16_t kAsciiLast = 127;

}  // namespace

int GetStandardStampCount() { return static_cast<int>(std::size(kStamps)); }

const StandardStamp& GetStandardStamp(int index) {
    return kStamps[index >= 0 && index < GetStandardStampCount() ? index : 0];
}

QString StandardStampText(const StandardStamp& stamp) { return LoadLangString(stamp.textId); }

// At size 10, two ASCII letters give 11. A character outside the basic plane is two UTF-16 units
// and so counts as two full sizes.
float EstimateStampTextWidth(const QString& text, float size) {
    float width = 0.0f;
    for (const QChar unit : text)
        width += unit.unicode() > kAsciiLast ? size : size * kNarrowShare;
    return width;
}

// The wider of the two rows decides, the icon counting with the first. With a height of 56 and a
// second line, the size is 21.28: eight ASCII letters take about 93.6 and an icon 31.3, and the
// frame allowance brings the sum to about 183.7. A date alone needs only 88.7, so it does not
// widen that stamp.
float MeasureStampWidth(const QString& text, const std::string& icon, const QString& dynamicLine) {
    const float share = dynamicLine.isEmpty() ? kTextShareAlone : kTextShareWithLine;
    const float size = share * StampLook::kStampHeight;
    float width = EstimateStampTextWidth(text, size);
    if (!icon.empty())
        width += size * kIconWidth + size * kIconGap;
    const float line = dynamicLine.isEmpty() ? 0.0f : EstimateStampTextWidth(dynamicLine, kLineFontSize);
    return std::clamp(std::max(width, line) + kFrameAllowance, kNarrowest, kWidest);
}

QString FormatDynamicStampLine(const QString& author, const QDateTime& localTime) {
    const QString when = localTime.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    // The middle dot lies above 127, so the width estimate counts it as a full font size.
    return author.isEmpty() ? when : author + QStringLiteral(" \u00B7 ") + when;
}

QString FormatDynamicStampLine() {
    return FormatDynamicStampLine(AnnotSettings::Entry(kAnnotStamp).author, QDateTime::currentDateTime());
}
