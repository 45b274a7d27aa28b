#include "translate-compare/translate/TranslateTexts.h"

#include "base/resources/FeatureTexts.h"

namespace translate_texts {

namespace {

constexpr EnglishText kTexts[] = {
    {kCopySourceText, "Copy source text"},
    {kLockTranslatedText, "Lock translated text"},
    {kTranslatePdf, "Translate PDF"},
    {kCopiedToClipboard, "Copied to clipboard"},
    {kAlreadyTranslated, "Translated PDF!"},
    {kMemoryDocument, "This document is a memory document, please save it first."},
    {kPageTranslationFailed, "Translate failed, please try again."},
};

}  // namespace

QString TranslateText(unsigned id) {
    return FeatureText(id, kTexts);
}

}  // namespace translate_texts
