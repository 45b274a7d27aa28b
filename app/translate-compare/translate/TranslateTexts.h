// The texts of the translation windows by string number: the language pack's text, else the
// English default of the table in TranslateTexts.cpp.
#pragma once

#include <QString>

#include "base/resources/FeatureTexts.h"

namespace translate_texts {

enum : unsigned {
    kCopySourceText = 34229,
    kCopyTranslatedText = 34230,
    kCopyBothTexts = 34231,
    kLockTranslatedText = 34232,
    kResultShowingMode = 34233,
    kSelectAnotherDocument = 33107,  // the rows of the source file's "more" menu, by command
    kAddCurrentDocument = 33108,
    kResultZoom = 34237,
    kTranslatePdf = 34728,
    kExplainTitle = 34695,
    kSummaryTitle = 34696,
    kCopiedToClipboard = 34751,
    kAlreadyTranslated = 34878,
    kMemoryDocument = 34879,
    kPageTranslationFailed = 34880,
    kResultCommandMissing = 36454,
};

QString TranslateText(unsigned id);
// The English defaults of the table.
std::span<const EnglishText> TranslateEnglishTexts();

}  // namespace translate_texts
