// The fonts a mark's text is written in. A font the document holds without its program is
// replaced by a copy that embeds the part of its face the text needs, so that the mark looks
// the same on every reader and printer; copies are made once per font and set of characters.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "core/objects/mu_ref.h"

class DocumentFonts;
class PdfFont;

namespace pdsdk {

class MarkFonts {
public:
    // The font to write the text in: font itself when it is embedded or no copy of it can
    // embed its face, else the copy for the characters of the text that font shows.
    std::shared_ptr<PdfFont> Embedded(DocumentFonts& fonts, const std::shared_ptr<PdfFont>& font,
                                      const std::u16string& text);
    // Forgets the copies (the element moves to another document).
    void Clear() { copies_.clear(); }

private:
    // By the object number of the font's dictionary and the characters, in order.
    std::map<std::pair<int, std::u32string>, PdfRef> copies_;
};

}  // namespace pdsdk
