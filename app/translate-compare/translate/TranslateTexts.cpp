#include "translate-compare/translate/TranslateTexts.h"

#include "base/lang/LanguageLayer.h"

namespace translate_texts {

namespace {

struct Text {
    unsigned id;
    const char* english;
};

constexpr Text kTexts[] = {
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
    if (QString text = LoadLangString(id); !text.isEmpty())
        return text;
    for (const Text& entry : kTexts) {
        if (entry.id == id)
            return QString::fromUtf8(entry.english);
    }
    return {};
}

}  // namespace translate_texts
