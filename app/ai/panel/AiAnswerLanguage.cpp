/*
 * Builds the list of answer languages from the cloud translation table and finds a language's
 * name, request code and starting choice by its integer key.
 */
#include "ai/panel/AiAnswerLanguage.h"

#include <algorithm>

#include "base/lang/LanguageLayer.h"
#include "cloud/TranslateLanguages.h"

namespace {

constexpr int kEnglishKey = 10;

}  // namespace

std::vector<AiLanguage> BuildAiLanguageList() {
    std::vector<AiLanguage> list;
    for (int row = 0; row < cloud::GetTranslateLanguageCount(); ++row) {
        int key = 0;
        int stringId = 0;
        // Key 0 is skipped as well, which leaves 0 free to mean "no interface language set" in
        // InitialAiLanguageKey.
        if (!cloud::GetTranslateLanguageAt(static_cast<unsigned>(row), key, stringId) || key == 0 ||
            !cloud::GetTranslateLanguageCode(key))
            continue;
        list.push_back({key, LoadLangString(static_cast<unsigned>(stringId))});
    }
    return list;
}

QString GetAiLanguageName(const std::vector<AiLanguage>& list, int key) {
    const auto found = std::find_if(list.begin(), list.end(), [key](const AiLanguage& row) { return row.key == key; });
    if (found != list.end())
        return found->name;
    return list.empty() ? QString() : list.front().name;
}

QString GetAiLanguageCode(int key) { return cloud::GetTranslateLanguageCode(key).value_or(QString()); }

int InitialAiLanguageKey(const std::vector<AiLanguage>& list, int interfaceLanguageId) {
    const int key = interfaceLanguageId != 0 ? interfaceLanguageId : kEnglishKey;
    const bool listed = std::any_of(list.begin(), list.end(), [key](const AiLanguage& row) { return row.key == key; });
    // An empty list gives the wanted key back unchanged, since front() needs an element: id 0
    // yields 10 there, and also when 10 is listed.
    return listed || list.empty() ? key : list.front().key;
}
