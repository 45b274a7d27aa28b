#include "editing/TypingFonts.h"

#include "IPDF_Document.h"
#include "IPDF_Font.h"
#include "pdsdk_unicode_fonts.h"
#include "platform/fonts/CharacterCoverage.h"

namespace {

constexpr int kEmbed = 1;
constexpr int kFirstFace = 0;
constexpr int kDefaultCharset = 1;
constexpr int kSimplifiedChineseCharset = 134;
constexpr char32_t kFirstCjkCharacter = 0x2E80;

// The character set a face that cannot be written with its glyph numbers is added in: the CJK
// sets give the font two-byte codes, which ideographs (those outside the Basic Multilingual
// Plane too) need.
int CharsetFor(char32_t character) {
    return character >= kFirstCjkCharacter ? kSimplifiedChineseCharset : kDefaultCharset;
}

}  // namespace

bool TypingFonts::Shows(IPDF_Font* font, char32_t character) const {
    if (!font)
        return false;
    const auto standIn = standIns_.find(font);
    if (standIn != standIns_.end() && standIn->second.cut)
        return standIn->second.typed.find(character) != std::u32string::npos;
    return font->CanShowChar(character) != 0;
}

IPDF_Font* TypingFonts::FontFor(IPDF_Document* document, IPDF_Font* ownFont, char32_t character) {
    IPDF_Font* font = ownFont;
    if (!Shows(font, character)) {
        const QString file = document ? platform::FontFileCovering(character) : QString();
        font = file.isEmpty() ? nullptr : Installed(document, file, character);
    }
    if (!font)
        return nullptr;
    if (const auto standIn = standIns_.find(font);
        standIn != standIns_.end() && standIn->second.typed.find(character) == std::u32string::npos)
        standIn->second.typed += character;
    return font;
}

bool TypingFonts::IsStandIn(IPDF_Font* font) const { return font && standIns_.contains(font); }

IPDF_Font* TypingFonts::Installed(IPDF_Document* document, const QString& file, char32_t character) {
    const auto key = std::make_pair(document, file);
    if (const auto found = faces_.find(key); found != faces_.end() && Shows(found->second, character))
        return found->second;
    // A stand-in cut for a save takes no new characters: the face is added again. A document
    // read back from the saved file adds it anew, whole; one that was not hands back the font
    // it cut, whose face it still holds whole, to be cut again at the next save.
    const QByteArray path = file.toUtf8();
    IPDF_Font* font = PDSDK_AddUnicodeFont(document, path.constData(), kFirstFace, kEmbed);
    // A face of a collection has no program of its own to embed and cut: it goes in as the
    // document's fonts from files do.
    if (!font || !font->CanShowChar(character))
        font = document->LoadFontFromFile(path.constData(), CharsetFor(character), 0);
    if (!font)
        return nullptr;
    standIns_[font].document = document;
    standIns_[font].cut = false;
    if (!Shows(font, character))
        return nullptr;
    faces_[key] = font;
    return font;
}

void TypingFonts::CutForSave(IPDF_Document* document) {
    for (auto& [font, standIn] : standIns_) {
        if (standIn.document != document || standIn.cut || standIn.typed.empty())
            continue;
        const std::u16string typed =
            QString::fromUcs4(standIn.typed.data(), static_cast<qsizetype>(standIn.typed.size())).toStdU16String();
        // A face without a program of its own to cut (one of a collection) takes on as it is.
        standIn.cut = PDSDK_SubsetUnicodeFont(document, font, typed.c_str()) != 0;
    }
}

void TypingFonts::Forget(IPDF_Document* document) {
    std::erase_if(standIns_, [document](const auto& entry) { return entry.second.document == document; });
    std::erase_if(faces_, [document](const auto& entry) { return entry.first.first == document; });
}
