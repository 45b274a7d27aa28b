// FontList: the installed font faces of the process, the user's script first, with the
// lookups by name and character set and the mapping of a PDF font to an installed face.
//
// Made and enumerated once, on the host's first GetFontList; user-interface thread only.
#pragma once

#include <QString>

#include <vector>

#include "IPDF_Document.h"

class IPDF_Font;

namespace platform {
struct InstalledFace;
}

// What MapPdfFont maps: the PDF font, its character set (-1 when not known), style flags,
// whether to fall back to the fixed CJK faces, and whether to compare Adobe substitute names.
struct FontMapRequest {
    IPDF_Font* font = nullptr;
    int charset = -1;
    int reserved = 0;
    bool italic = false;
    bool bold = false;
    bool cjkDefault = false;
    bool adobeNames = false;
};

class FontList {
public:
    // Ids below this number stand for the 14 standard PDF fonts; listed faces start here.
    static constexpr int kFirstListedId = 14;

    struct Entry {
        int id = 0;
        PDSDK_LogFontW logFont{};
        QString faceName;
        QString postscriptName;
    };

    // Lists the installed faces (fontconfig) for the user's code page.
    void Enumerate();
    // Lists the given faces, each offered once per character set in its order, with the faces
    // of the code page's script first.
    void Enumerate(const std::vector<platform::InstalledFace>& faces, int ansiCodePage);

    // The first entry whose face name, or whose PostScript name, equals the name or the name
    // without blanks (letter case ignored); -1 when none or for an empty name.
    int FindByName(const QString& name) const;
    int FindByCharset(int charset) const;
    // A list index, a standard font number (0 to 13) or -1.
    int MapPdfFont(const FontMapRequest& request) const;
    // The face name a CJK PDF font name stands for; other names unchanged.
    static QString MapFontName(const QString& name);
    // Adds the entry's font to the document; null for an index outside the list.
    IPDF_Font* AddToDocument(IPDF_Document* document, int index) const;
    int GetCount() const { return static_cast<int>(entries_.size()); }
    // Throws std::out_of_range outside the list.
    const PDSDK_LogFontW* GetLogFont(int index) const;
    const Entry& EntryAt(int index) const;
    static QString DefaultFontForCharset(int charset);
    // By the code page the list was enumerated for.
    QString DefaultFontForCodePage() const;

private:
    int MapToListEntry(const FontMapRequest& request) const;

    std::vector<Entry> entries_;
    int ansiCodePage_ = 1252;
};
