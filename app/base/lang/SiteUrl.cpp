/*
 * Joins base, language segment, path and query into one address, leaving the segment out for a
 * language the site lacks. The shorter overload passes an empty base, which becomes the default
 * site, and finds the language id itself. Nothing is percent-encoded here, so path and query must
 * come ready for use.
 */
#include "base/lang/SiteUrl.h"

#include "base/lang/LanguageLayer.h"

namespace {

// The web site's language segment of a language id; empty for a language it lacks. Regional
// Spanish shares the Spanish pages.
QString SiteLanguage(int languageId) {
    switch (languageId) {
    case 7: return QStringLiteral("zh-TW");
    case 10: return QStringLiteral("en");
    case 13: return QStringLiteral("fr");
    case 15: return QStringLiteral("de");
    case 28:
    case 38: return QStringLiteral("es");
    case 32: return QStringLiteral("ja");
    case 36: return QStringLiteral("zh-HK");
    default: return {};
    }
}

}  // namespace

QString BuildSiteUrl(const QString& base, int languageId, const QString& path, const QString& query) {
    QString url = base;
    while (url.endsWith(u'/'))
        url.chop(1);
    if (url.isEmpty())
        url = QString::fromLatin1(kDefaultSiteUrl);
    const QString language = SiteLanguage(languageId);
    if (!language.isEmpty())
        url += u'/' + language;
    url += path;
    // The query a=1 is added as ?a=1, while #top is added unchanged.
    if (!query.isEmpty())
        url += query.startsWith(u'?') || query.startsWith(u'#') ? query : u'?' + query;
    return url;
}

QString BuildSiteUrl(const QString& path, const QString& query) {
    int languageId = Languages().CurrentLanguageId();
    // Ids in the language table start at 1, so 0 names no language and GetLanguageId supplies the
    // id.
    if (languageId == 0)
        languageId = LanguageLayer::GetLanguageId();
    return BuildSiteUrl(QString(), languageId, path, query);
}
