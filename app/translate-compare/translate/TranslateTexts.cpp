/*
 * Supplies the wording of the translation windows: a constant table pairs string numbers with
 * English defaults, TranslateText hands it to FeatureText with the number wanted, and
 * TranslateEnglishTexts exposes the same table as a span.
 */
#include "translate-compare/translate/TranslateTexts.h"

#include "base/resources/FeatureTexts.h"

namespace translate_texts {

namespace {

// A number added to the header's enum needs a row here to have an English default.
constexpr EnglishText kTexts[] = {
    {kCopySourceText, "Copy source text"},
    {kCopyTranslatedText, "Copy translated text"},
    {kCopyBothTexts, "Copy source text and translated text"},
    {kLockTranslatedText, "Lock translated text"},
    {kResultShowingMode, "Translation result showing mode"},
    {kSelectAnotherDocument, "Select Another PDF Document"},
    {kAddCurrentDocument, "Add Current PDF Document"},
    {kResultZoom, "Zoom"},
    {kTranslatePdf, "Translate PDF"},
    {kExplainTitle, "Explain"},
    {kSummaryTitle, "Summary"},
    {kCopiedToClipboard, "Copied to clipboard"},
    {kAlreadyTranslated, "This document is already a translation: open the original document to translate it."},
    {kMemoryDocument, "This document is a memory document, please save it first."},
    {kPageTranslationFailed, "Translate failed, please try again."},
    {kResultCommandMissing, "This command of the translation page is not in this version."},
};

}  // namespace

QString TranslateText(unsigned id) { return FeatureText(id, kTexts); }

// The span points into the static table, so it stays valid for the whole run.
std::span<const EnglishText> TranslateEnglishTexts() { return kTexts; }

}  // namespace translate_texts
