// The languages the translation and AI features offer, by language key: the list the user
// picks from, and the code words each kind of request sends for a key.
#pragma once

#include <QString>

#include <optional>

namespace cloud {

// The kinds of code GetProviderLanguageCode answers.
enum LanguageCodeKind : int {
    kShortCode = 1,  // "cht", "fra"
    kEmptyCode2 = 2,
    kRegionCode = 3,  // "zh_TW", "jp"
    kStoredName = 4,  // "french"
    kNoCode = 5,
    kEmptyCode6 = 6,
    kLanguageCode = 7,  // "zh-TW", "fr": what the service's translations take
};

// 17: the rows of the list, "Auto detect" first.
int GetTranslateLanguageCount();
// False, leaving the outputs as they were, for an index past the list.
bool GetTranslateLanguageAt(unsigned index, int& key, int& stringId);
// The row's text; empty for a key the list does not hold.
QString GetTranslateLanguageName(int key);
// The code the AI features send as the answer language; none for an unknown key.
std::optional<QString> GetTranslateLanguageCode(int key);
// The key's code of that kind; "en" for another kind or an unknown key.
QString GetProviderLanguageCode(int kind, int key);

}  // namespace cloud
