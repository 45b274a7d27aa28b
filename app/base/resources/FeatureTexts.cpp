/*
 * Prefers the language pack's text over the feature's own English table, and renumbers
 * placeholders in the pack's text only.
 */
#include "base/resources/FeatureTexts.h"

#include <algorithm>

#include "base/lang/LanguageLayer.h"

QString NumberArguments(QString text) {
    for (int number = 1;; ++number) {
        const qsizetype s = text.indexOf(QLatin1String("%s"));
        const qsizetype d = text.indexOf(QLatin1String("%d"));
        if (s < 0 && d < 0)
            return text;
        const qsizetype at = s < 0 ? d : d < 0 ? s : std::min(s, d);
        // The first percent sign stays literal while "%1" takes the number, so "%d of %s" becomes
        // "%1 of %2" after two rounds.
        text.replace(at, 2, QStringLiteral("%%1").arg(number));
    }
}

QString FeatureText(unsigned id, std::span<const EnglishText> table, bool numberedArguments) {
    if (QString text = LoadLangString(id); !text.isEmpty())
        return numberedArguments ? NumberArguments(std::move(text)) : text;
    const auto found =
        std::find_if(table.begin(), table.end(), [id](const EnglishText& entry) { return entry.id == id; });
    return found != table.end() ? QString::fromUtf8(found->english) : QString();
}
