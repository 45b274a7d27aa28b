// The language layer: picks the pack of the stored language at start-up, reads it once, and
// answers the program's texts from it, falling back to the built-in English ones.
//
// The stored language is the text value "lang_id" of the section "CmnSettings\Lan", the id
// followed by "d" ("15d" is German). A pack lies beside the program:
// <program folder>/lang/<code>/lang_<code>.xml.
#pragma once

#include <QString>

#include <mutex>

#include "base/lang/LanguagePackXml.h"

class LanguageLayer {
public:
    explicit LanguageLayer(QString programFolder);

    // Start-up: reads the stored language and loads its pack. Runs once; later calls do nothing.
    void LoadLanguagePack();
    bool IsPackLoaded() const { return pack_ != nullptr; }
    int CurrentLanguageId() const { return currentId_; }

    // The stored language id; 0 when none.
    static int GetLanguageId();
    // Stores the language for the next start and makes it the current id.
    void SetLanguageId(int id);
    // The full path of a language's pack; empty for an unknown id.
    QString GetLanguagePackPath(int id) const;
    // Whether the program can speak the language: its pack lies beside the program (0, the
    // built-in English, always can).
    bool IsPackInstalled(int id) const;
    // The packs are a few hundred kilobytes; a larger file is not a pack.
    static constexpr qint64 kMaxPackBytes = 16 * 1024 * 1024;
    // The root of a pack file; null when the file cannot be read, is empty, is larger than kMaxPackBytes or does not parse.
    static XmlHandle ParseLanguageFile(const QString& path);

    // The text of a string number: the pack's, else the built-in one. Safe on any thread.
    QString LoadLangString(const char* section, unsigned id);
    // A text of the pack's "Dialogs" or "Menus" group (user-interface thread only).
    QString LookupDialogText(const char* section, const QString& dialogKey, const QString& itemKey, bool dialogItself);
    QString LookupMenuText(const char* section, const QString& menuKey, const QString& itemKey);

private:
    QString programFolder_;
    XmlHandle pack_;
    int currentId_ = 0;
    bool initialised_ = false;
    std::mutex mutex_;
};

// The section of a language pack that holds the program's texts, its dialogs and its menus:
// every caller reads this one.
inline constexpr char kLanguagePackSection[] = "Norvanta";

// The process's language layer, for the program's folder.
LanguageLayer& Languages();

// The text of a string number in kLanguagePackSection.
QString LoadLangString(unsigned id);
