/*
 * Builds the list of recognition languages in the order the dialogs show. Each tag gets a readable
 * name and a check whether the engine can be created for it; the list is sorted by name, and then
 * the preferred tags are moved to the front. The check is made anew on every call, so a later call
 * can see newly installed data.
 */
#include "scan-ocr/OcrLanguages.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>

#include "platform/ocr/OcrEngineWrapper.h"
#include "platform/ocr/OcrLanguageCodes.h"

namespace {

constexpr const char* kPreferredTags[] = {"en-US", "en-GB", "fr-FR", "de-DE", "ru-RU",
                                          "ja-JP", "ko-KR", "it-IT", "es-ES", "pt-PT"};

QString DisplayName(const QString& tag) {
    const QLocale locale(QString(tag).replace(QLatin1Char('-'), QLatin1Char('_')));
    // QLocale falls back to the C locale for a name it does not know; the tag itself is then
    // shown.
    if (locale.language() == QLocale::C)
        return tag;
    QString name = QLocale::languageToString(locale.language());
    const QStringList parts = tag.split(QLatin1Char('-'));
    // Three parts mean that the tag names a script: "sr-Latn-RS" becomes "Serbian, Latin
    // (Serbia)", while "fr-FR" is just "French (France)".
    if (parts.size() == 3)
        name += QStringLiteral(", ") + QLocale::scriptToString(locale.script());
    return name + QStringLiteral(" (") + QLocale::territoryToString(locale.territory()) + QLatin1Char(')');
}

}  // namespace

std::vector<OcrLanguageChoice> ListOcrLanguages() {
    std::vector<OcrLanguageChoice> sorted;
    for (const QString& tag : OcrLanguageTags())
        sorted.push_back({tag, DisplayName(tag), OcrEngineWrapper::CanCreateForLanguage(tag)});
    QCollator collator;
    std::sort(sorted.begin(), sorted.end(), [&collator](const OcrLanguageChoice& a, const OcrLanguageChoice& b) {
        return collator.compare(a.displayName, b.displayName) < 0;
    });
    std::vector<OcrLanguageChoice> ordered;
    std::vector<bool> taken(sorted.size(), false);
    // Follows the order of kPreferredTags. A preferred tag missing from the list is skipped, and
    // taken keeps a moved entry from being added again below.
    for (const char* preferred : kPreferredTags) {
        for (size_t i = 0; i < sorted.size(); ++i) {
            if (!taken[i] && sorted[i].tag.compare(QLatin1String(preferred), Qt::CaseInsensitive) == 0) {
                ordered.push_back(sorted[i]);
                taken[i] = true;
                break;
            }
        }
    }
    for (size_t i = 0; i < sorted.size(); ++i) {
        if (!taken[i])
            ordered.push_back(sorted[i]);
    }
    return ordered;
}
