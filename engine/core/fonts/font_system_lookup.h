// Finds the installed font face that best answers a font request, through fontconfig.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace pdsdk {

struct SystemFontRequest {
    std::string family;                         // may be empty: any face of the script
    std::vector<std::string> fallbackFamilies;  // tried after family, in order
    int weight = 400;                           // 100..900; 0 means regular
    bool italic = false;
    bool monospace = false;
    int codePage = 0;           // Windows code page: picks the script the face must cover (0: any)
    bool familyOnly = false;    // answer only a face of family itself (blanks and case aside)
    std::u32string characters;  // code points the face should have: one with more of them wins
};

struct SystemFontFace {
    std::string path;
    int index = 0;
};

// The best installed face; fontconfig always proposes one when any scalable face is installed,
// unless the request asks for its family only.
std::optional<SystemFontFace> FindSystemFont(const SystemFontRequest& request);

// The language fontconfig matches for a Windows code page; empty when the code page names none.
std::string CodePageLanguage(int codePage);

}  // namespace pdsdk
