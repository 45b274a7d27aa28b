/*
 * Looks up a text by its id and falls back to the caller's UTF-8 default when the result is empty.
 */
#include "print-mail/PrintTexts.h"

#include "base/lang/LanguageLayer.h"

namespace print_texts {

QString LoadTextWithDefault(unsigned id, const char* englishDefault) {
    const QString text = LoadLangString(id);
    return text.isEmpty() ? QString::fromUtf8(englishDefault) : text;
}

}  // namespace print_texts
