#include "ai/commands/CardValues.h"

#include <QStringList>

#include <algorithm>

#include "base/lang/LanguageLayer.h"
#include "base/resources/StringTable.h"
#include "base/values/HexDigit.h"

namespace ai_commands {

namespace {

struct NamedColor {
    const char* name;
    int bgr;
};

constexpr NamedColor kNamedColors[] = {
    {"red", 0x0000FF},    {"orange", 0x00A5FF}, {"yellow", 0x00FFFF}, {"green", 0x00FF00}, {"blue", 0xFF0000},
    {"indigo", 0x82004B}, {"purple", 0x800080}, {"white", 0xFFFFFF},  {"black", 0x000000}, {"gray", 0x7D7D7D},
};

// A character that is no hex digit counts as 0.
int DigitValue(QChar character) { return std::max(HexDigitValue(character), 0); }

int PairValue(const QString& digits, int at) { return DigitValue(digits[at]) * 16 + DigitValue(digits[at + 1]); }

// Six hex digits RRGGBB (eight: the first two are dropped) as 0x00BBGGRR; nothing for other lengths.
bool HexColor(QString digits, int& bgr) {
    if (digits.size() == 8)
        digits = digits.right(6);
    if (digits.size() != 6)
        return false;
    digits = digits.toUpper();
    bgr = PairValue(digits, 4) * 65536 + PairValue(digits, 2) * 256 + PairValue(digits, 0);
    return true;
}

// The leading decimal number of a part, blanks before it skipped; 0 without digits.
int LeadingNumber(const QString& part) {
    const QString trimmed = part.trimmed();
    int end = 0;
    if (end < trimmed.size() && (trimmed[end] == u'-' || trimmed[end] == u'+'))
        ++end;
    while (end < trimmed.size() && trimmed[end].isDigit() && end < 10)
        ++end;
    return trimmed.left(end).toInt();
}

}  // namespace

int ParseColorText(const QString& text) {
    for (const NamedColor& color : kNamedColors) {
        if (text == QLatin1String(color.name))
            return color.bgr;
    }
    int bgr = 0;
    if (text.startsWith(u'#') && HexColor(text.mid(1), bgr))
        return bgr;
    if (text.startsWith(QLatin1String("0x")) && HexColor(text.mid(2), bgr))
        return bgr;
    if (text.startsWith(QLatin1String("RGB")) && text.size() >= 5) {
        const QStringList parts = text.mid(4, text.size() - 5).split(u',');
        if (parts.size() < 3)
            return 0;
        const int r = LeadingNumber(parts[0]);
        const int g = LeadingNumber(parts[1]);
        const int b = LeadingNumber(parts[2]);
        return (b & 0xFF) * 65536 + (g & 0xFF) * 256 + (r & 0xFF);
    }
    return 0;
}

void LookupPaperSize(const QString& name, float& width, float& height) {
    const QStringList tokens = LoadLangString(strings::kPaperSizeList).split(u'\n');
    // Names stand at every third token; a number is never taken for a name.
    for (int index = 0; index + 2 < tokens.size(); index += 3) {
        if (tokens[index].compare(name, Qt::CaseInsensitive) != 0)
            continue;
        width = static_cast<float>(tokens[index + 1].toInt()) / 100.0f;
        height = static_cast<float>(tokens[index + 2].toInt()) / 100.0f;
        return;
    }
}

}  // namespace ai_commands
