/*
 * Maps a language tag to a font family and a language name. The part before the first hyphen picks
 * the branch; for Chinese the rest of the tag then decides between the traditional and the
 * simplified family.
 */
#include "scan-ocr/OcrFontChoice.h"

#include <QStringList>

namespace {

constexpr char kLatinFamily[] = "Noto Sans";
constexpr char kSimplifiedFamily[] = "Noto Sans CJK SC";
constexpr char kTraditionalFamily[] = "Noto Sans CJK TC";
constexpr char kJapaneseFamily[] = "Noto Sans CJK JP";
constexpr char kKoreanFamily[] = "Noto Sans CJK KR";

// Searches the whole tag, so both a script ("zh-Hant") and a region ("zh-HK") count, in any letter
// case.
bool IsTraditionalChinese(const QString& tag) {
    for (const char* marker : {"Hant", "TW", "HK", "MO"}) {
        if (tag.contains(QLatin1String(marker), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

}  // namespace

OcrFontRequest ChooseOcrFont(const QString& tag) {
    const QString language = tag.section(QLatin1Char('-'), 0, 0).toLower();
    if (language == QLatin1String("zh")) {
        if (IsTraditionalChinese(tag))
            return {QLatin1String(kTraditionalFamily), QStringLiteral("zh-tw")};
        return {QLatin1String(kSimplifiedFamily), QStringLiteral("zh-cn")};
    }
    if (language == QLatin1String("ja"))
        return {QLatin1String(kJapaneseFamily), QStringLiteral("ja")};
    if (language == QLatin1String("ko"))
        return {QLatin1String(kKoreanFamily), QStringLiteral("ko")};
    // Has to come before the general return: "sr-Latn-RS" gives "sh", while "sr-Cyrl-RS" goes on
    // and keeps "sr".
    if (language == QLatin1String("sr") && tag.contains(QLatin1String("LATN"), Qt::CaseInsensitive))
        return {QLatin1String(kLatinFamily), QStringLiteral("sh")};
    return {QLatin1String(kLatinFamily), language.isEmpty() ? QStringLiteral("en") : language};
}
