/*
 * Translates between language tags and recogniser codes by scanning one fixed table. Several tags
 * may share a code, so going from tag to code and back can change the tag. Unknown input gives an
 * empty string, except that OcrPackageForCode builds a name from whatever it is given.
 */
#include "platform/ocr/OcrLanguageCodes.h"

#include <array>

namespace {

struct TagCode {
    const char* tag;
    const char* code;
};

// Order matters: the first row with a code supplies its tag, and the first row of a language
// serves its unlisted regions. So "eng" means "en-US" and a bare "zh" means "chi_sim"; put new
// regional rows after the preferred one.
constexpr std::array<TagCode, 35> kTagCodes = {{
    {"ar-SA", "ara"}, {"bg-BG", "bul"}, {"bs-LATN-BA", "bos"}, {"cs-CZ", "ces"},      {"da-DK", "dan"},
    {"de-DE", "deu"}, {"el-GR", "ell"}, {"en-US", "eng"},      {"en-GB", "eng"},      {"es-ES", "spa"},
    {"es-MX", "spa"}, {"fi-FI", "fin"}, {"fr-FR", "fra"},      {"fr-CA", "fra"},      {"hr-HR", "hrv"},
    {"hu-HU", "hun"}, {"it-IT", "ita"}, {"ja-JP", "jpn"},      {"ko-KR", "kor"},      {"nb-NO", "nor"},
    {"nl-NL", "nld"}, {"pl-PL", "pol"}, {"pt-PT", "por"},      {"pt-BR", "por"},      {"ro-RO", "ron"},
    {"ru-RU", "rus"}, {"sk-SK", "slk"}, {"sl-SI", "slv"},      {"sr-CYRL-RS", "srp"}, {"sr-LATN-RS", "srp_latn"},
    {"sv-SE", "swe"}, {"tr-TR", "tur"}, {"zh-CN", "chi_sim"},  {"zh-TW", "chi_tra"},  {"zh-HK", "chi_tra"},
}};

constexpr char kPackagePrefix[] = "tesseract-ocr-";

QString PrimaryLanguage(const QString& tag) { return tag.section(QLatin1Char('-'), 0, 0).toLower(); }

}  // namespace

QString OcrCodeForTag(const QString& tag) {
    // Locale names written with an underscore match too: "en_US" becomes "en-US".
    const QString wanted = QString(tag).replace(QLatin1Char('_'), QLatin1Char('-'));
    for (const TagCode& entry : kTagCodes) {
        if (wanted.compare(QLatin1String(entry.tag), Qt::CaseInsensitive) == 0)
            return QLatin1String(entry.code);
    }
    const QString language = PrimaryLanguage(wanted);
    if (language.isEmpty())
        return {};
    for (const TagCode& entry : kTagCodes) {
        if (PrimaryLanguage(QLatin1String(entry.tag)) == language)
            return QLatin1String(entry.code);
    }
    return {};
}

// Codes are compared with their case, unlike tags.
QString OcrTagForCode(const QString& code) {
    for (const TagCode& entry : kTagCodes) {
        if (code == QLatin1String(entry.code))
            return QLatin1String(entry.tag);
    }
    return {};
}

const QStringList& OcrLanguageTags() {
    static const QStringList tags = [] {
        QStringList list;
        for (const TagCode& entry : kTagCodes)
            list << QLatin1String(entry.tag);
        return list;
    }();
    return tags;
}

QString OcrPackageForCode(const QString& code) {
    return QLatin1String(kPackagePrefix) + QString(code).replace(QLatin1Char('_'), QLatin1Char('-'));
}

// Neither underscores nor the language alone are accepted here: "de-AT" is not listed, though
// OcrCodeForTag finds "deu" for it.
bool IsListedOcrTag(const QString& tag) {
    for (const TagCode& entry : kTagCodes) {
        if (tag.compare(QLatin1String(entry.tag), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}
