// The languages the program knows, by id (1 Arabic ... 10 English ... 39 Indian English).
#pragma once

#include <QString>

struct LanguageInfo {
    int id;
    const char* shortCode;
    const char* name;
    const char* fileName;  // "lang_de_de.xml"
};

constexpr int kKnownLanguageCount = 39;

// Null for an id that is not in the table.
const LanguageInfo* FindLanguage(int id);

// The pack file name of a language; empty for an unknown id.
QString LanguageFileName(int id);

// The code of a pack file name: the part between "lang_" and ".xml" ("de_de").
QString LanguageCode(const QString& fileName);
