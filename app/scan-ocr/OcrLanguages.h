// The recognition languages the dialogs offer, with whether each can be recognised now.
#pragma once

#include <QString>

#include <vector>

struct OcrLanguageChoice {
    QString tag;
    QString displayName;
    bool installed = false;
};

// The 35 languages: English (United States), English (United Kingdom), French, German,
// Russian, Japanese, Korean, Italian, Spanish and Portuguese first, then the others in the
// alphabetical order of their names.
std::vector<OcrLanguageChoice> ListOcrLanguages();
