// The texts of the translation windows by string number: the language pack's text, else the
// English default of the table in TranslateTexts.cpp.
#pragma once

#include <QString>

namespace translate_texts {

enum : unsigned {
    kCopySourceText = 34229,
    kLockTranslatedText = 34232,
    kTranslatePdf = 34728,
    kCopiedToClipboard = 34751,
    kAlreadyTranslated = 34878,
    kMemoryDocument = 34879,
    kPageTranslationFailed = 34880,
};

QString TranslateText(unsigned id);

}  // namespace translate_texts
