// The languages the assistant can answer in: the translation language list without its
// "Auto detect" row and without rows that have no code for the AI requests.
#pragma once

#include <QString>

#include <vector>

struct AiLanguage {
    int key = 0;
    QString name;
};

std::vector<AiLanguage> BuildAiLanguageList();
// The key's name; the first name for a key not listed; empty for an empty list.
QString GetAiLanguageName(const std::vector<AiLanguage>& list, int key);
// The code sent with each request; empty for a key without one.
QString GetAiLanguageCode(int key);
// The interface language when it is listed (English, 10, when none is set), otherwise the
// first listed language.
int InitialAiLanguageKey(const std::vector<AiLanguage>& list, int interfaceLanguageId);
