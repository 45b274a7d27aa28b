// The face the recognised text of a language is written with: one that has its script.
#pragma once

#include <QString>

struct OcrFontRequest {
    QString family;    // a family of the desktop's fonts
    QString language;  // fontconfig's name of the language
};

// The request for the recogniser's language tag ("ja-JP", "zh-TW", "ru-RU"...).
OcrFontRequest ChooseOcrFont(const QString& tag);
