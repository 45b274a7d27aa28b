/*
 * Answers language queries from two constant tables joined by key: kList holds the languages
 * offered, with their localized names, and kCodes holds the codes that go with a key. Lookups scan
 * the rows, because keys are not row positions: they have gaps, and 10 stands last in both tables.
 * Every key of kList has a row in kCodes, which also covers languages that are not offered.
 */
#include "cloud/TranslateLanguages.h"

#include "base/lang/LanguageLayer.h"
#include "base/resources/StringTable.h"

#include <iterator>

namespace cloud {

namespace {

struct ListRow {
    int key;
    unsigned stringId;
};

// GetTranslateLanguageAt reaches rows by position, so their order is the order callers see. A key
// added here needs a row in kCodes too, or GetProviderLanguageCode answers "en" for it.
constexpr ListRow kList[] = {
    {0, strings::kLanguageAutoDetect},
    {1, strings::kLanguageArabic},
    {6, strings::kLanguageChineseSimplified},
    {7, strings::kLanguageChineseTraditional},
    {13, strings::kLanguageFrench},
    {15, strings::kLanguageGerman},
    {16, strings::kLanguageGreek},
    {17, strings::kLanguageItalian},
    {18, strings::kLanguageKorean},
    {23, strings::kLanguagePortuguese},
    {26, strings::kLanguageRussian},
    {28, strings::kLanguageSpanish},
    {30, strings::kLanguageTurkish},
    {32, strings::kLanguageJapanese},
    {33, strings::kLanguageThai},
    {35, strings::kLanguageIrish},
    {10, strings::kLanguageEnglish},
};

// The codes of kinds 2 and 6 are empty in every row. The answer language is the language
// code itself, the form the service takes.
struct CodeRow {
    int key;
    const char* languageCode;
    const char* storedName;
    const char* shortCode;
    // Empty for key 0, automatic detection, and filled in for every other row.
    const char* regionCode;
};

// The columns are not interchangeable: key 32 is "ja" as language code but "jp" as short and
// region code, and key 7 is "zh-TW", "cht" and "zh_TW".
constexpr CodeRow kCodes[] = {
    {0, "en", "auto", "auto", ""},
    {1, "ar", "arabic", "ara", "ar"},
    {2, "bg", "bulgarian", "bul", "bg"},
    {3, "hu", "huangarian", "hu", "hu"},
    {5, "cs", "czech", "cs", "cs"},
    {6, "zh-CN", "chinese", "zh", "zh"},
    {7, "zh-TW", "Traditional Chinese", "cht", "zh_TW"},
    {8, "da", "danish", "dan", "da"},
    {9, "nl", "dutch", "nl", "nl"},
    {11, "et", "estonian", "est", "et"},
    {12, "fi", "finnish", "fin", "fi"},
    {13, "fr", "french", "fra", "fr"},
    {14, "gl", "galician", "glg", "gl"},
    {15, "de", "german", "de", "de"},
    {16, "el", "geek", "el", "el"},
    {17, "it", "italian", "it", "it"},
    {18, "ko", "korean", "kor", "ko"},
    {19, "lv", "latvian", "lav", "lv"},
    {20, "lt", "lithuanian", "lit", "lt"},
    {21, "nb", "norwegian", "nor", "no"},
    {22, "pl", "polish", "pl", "pl"},
    {23, "pt", "portuguese", "pt", "pt"},
    {25, "ro", "romanian", "rom", "ro"},
    {26, "ru", "russian", "ru", "ru"},
    {27, "sl", "slovenian", "slo", "sl"},
    {28, "es", "spanish", "spa", "es"},
    {29, "sv", "swedish", "swe", "sv"},
    {30, "tr", "turkish", "tr", "tr"},
    {31, "he", "hebrew", "heb", "he"},
    {32, "ja", "japanese", "jp", "jp"},
    {33, "th", "thai", "th", "th"},
    {34, "ca", "valencian", "cat", "ca"},
    {35, "ga", "ireland", "gle", "ga"},
    {37, "sr", "serbian", "srp", "sr"},
    {10, "en", "english", "en", "en"},
};

// Null for a key without a row, such as 4, so callers test the result before using it.
const CodeRow* CodesOf(int key) {
    for (const CodeRow& row : kCodes)
        if (row.key == key)
            return &row;
    return nullptr;
}

}  // namespace

int GetTranslateLanguageCount() { return static_cast<int>(std::size(kList)); }

bool GetTranslateLanguageAt(unsigned index, int& key, int& stringId) {
    // The index is unsigned, so a negative number converted to it becomes huge and is refused as
    // well; key and stringId are then left unchanged.
    if (index >= std::size(kList))
        return false;
    key = kList[index].key;
    stringId = static_cast<int>(kList[index].stringId);
    return true;
}

// Only offered languages have a name: key 2 has codes but gives an empty text here.
QString GetTranslateLanguageName(int key) {
    for (const ListRow& row : kList)
        if (row.key == key)
            return LoadLangString(row.stringId);
    return {};
}

std::optional<QString> GetTranslateLanguageCode(int key) {
    const CodeRow* row = CodesOf(key);
    // An unknown key stays recognizable as nullopt, whereas key 0 answers "en".
    if (!row)
        return std::nullopt;
    return QString::fromLatin1(row->languageCode);
}

QString GetProviderLanguageCode(int kind, int key) {
    const CodeRow* row = CodesOf(key);
    // Comes before the switch, so an unknown key gives "en" even for the kinds that are empty for
    // known keys.
    if (!row)
        return QStringLiteral("en");
    switch (kind) {
    case kShortCode: return QString::fromLatin1(row->shortCode);
    case kRegionCode: return QString::fromLatin1(row->regionCode);
    case kStoredName: return QString::fromLatin1(row->storedName);
    case kEmptyCode2:
    case kNoCode:
    case kEmptyCode6: return QString();
    case kLanguageCode: return QString::fromLatin1(row->languageCode);
    default: return QStringLiteral("en");
    }
}

}  // namespace cloud
