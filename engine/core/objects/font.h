// PdfFont: one font of a document, as text objects use it.
//
// A document has one PdfFont per font dictionary (DocumentFonts hands them out), so two
// text objects use the same font exactly when they hold the same PdfFont. A font wraps
// MuPDF's loaded font (encoding, ToUnicode, widths, font program) and answers the
// questions text layout and editing ask. Metrics are in thousandths of the text size
// (glyph space units of 1/1000 em), as in PDF width arrays.
#pragma once

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/objects/mu_ref.h"

class PdfFont {
public:
    // A font over a loaded MuPDF font; dict is its font dictionary (null for the stand-in
    // font MuPDF uses when a content stream names a font that does not exist).
    PdfFont(pdf_obj* dict, pdf_font_desc* desc);
    PdfFont(const PdfFont&) = delete;
    PdfFont& operator=(const PdfFont&) = delete;

    pdf_obj* Dict() const { return dict_.get(); }
    pdf_font_desc* Desc() const { return desc_.get(); }
    fz_font* Face() const;

    // Character codes. Simple fonts have one-byte codes; CID fonts have the code lengths
    // of their CMap's code space.
    //
    // Splits a shown string into codes (malformed bytes become single-byte codes).
    std::vector<uint32_t> DecodeString(std::string_view bytes) const;
    // Appends the code in the bytes a content stream uses for it (one to four bytes).
    void AppendCode(std::string& out, uint32_t code) const;
    // True when the code is one byte long, which is when word spacing applies to code 32.
    bool IsSingleByteCode(uint32_t code) const;
    int CidOf(uint32_t code) const;
    int GlyphOf(uint32_t code) const;

    // Unicode. The text of a code as UTF-16 (empty when the font maps it to nothing).
    std::u16string UnicodeOf(uint32_t code) const;
    // The code that shows the Unicode value, -1 when the font has none. The first code in
    // code order wins when several show it.
    int64_t CodeOf(char32_t unicode) const;

    // Metrics.
    // The horizontal advance (w0) of the code.
    float HorizontalWidth(uint32_t code) const;
    // The vertical advance (w1, negative downwards) and the position vector (v) of the code
    // in vertical writing.
    float VerticalWidth(uint32_t code) const;
    fz_point VerticalOrigin(uint32_t code) const;
    // The glyph's ink box (empty for a blank glyph).
    fz_rect GlyphBox(uint32_t code) const;
    // Ascent and descent (descent negative), from the font descriptor or the font program.
    float Ascent() const;
    float Descent() const;
    // The font box of the font program.
    fz_rect FontBox() const;
    // The advance of the space character, or a quarter of the font box width when the font
    // shows no space.
    float SpaceWidth() const;

    // Description.
    int Flags() const;        // the font descriptor flags
    bool IsVertical() const;  // vertical writing mode
    bool IsEmbedded() const;  // a Type3 font or an embedded font program
    bool IsType3() const;
    bool IsCIDFont() const;   // a Type0 (composite) font
    bool FaceIsBold() const;  // the font program's own style flags
    bool FaceIsItalic() const;
    const std::string& BaseFontName() const { return baseFont_; }  // "BaseFont", subset tag kept
    std::string FamilyName() const;                                // the font program's family name
    std::string StyleName() const;                                 // the font program's style name ("Bold Italic"...)
    // "Ordering" of the CID system information ("GB1", "CNS1", "Japan1", "Korea1"...);
    // empty for simple fonts.
    const std::string& CidOrdering() const { return ordering_; }

private:
    void BuildReverseMap() const;
    // The box of the glyph's outline, in thousandths; kept once measured.
    fz_rect OutlineBox(int gid) const;

    pdsdk::PdfRef dict_;
    pdsdk::FontDescRef desc_;
    std::string baseFont_;
    std::string ordering_;
    bool isCid_ = false;
    bool isType3_ = false;

    mutable std::once_flag reverseOnce_;
    mutable std::unordered_map<char32_t, uint32_t> codeOfUnicode_;
    mutable float spaceWidth_ = -1;
    mutable std::mutex outlineMutex_;
    mutable std::unordered_map<int, fz_rect> outlineBoxes_;
};

// MuPDF's loaded font for a font dictionary of doc (throws as MuPDF does). A dictionary
// that is an object of the file is loaded through its reference, even when handed over
// resolved: MuPDF's store finds fonts loaded through a reference by object number and
// document, but compares dictionaries loaded as they stand with every such entry of every
// open document, resolving their references while it holds the allocation lock.
pdf_font_desc* LoadPdfFont(fz_context* ctx, pdf_document* doc, pdf_obj* dict);

// The fonts of one document, one per font dictionary. The engine document owns one and
// binds it to its MuPDF document; text objects share the fonts (shared_ptr), so a font
// outlives the cache while a text object still uses it.
class DocumentFonts {
public:
    DocumentFonts() = default;
    ~DocumentFonts();
    DocumentFonts(const DocumentFonts&) = delete;
    DocumentFonts& operator=(const DocumentFonts&) = delete;

    // Binds the cache to doc (keeping a reference to it while bound); binding another
    // document forgets every font of the previous one.
    void Bind(pdf_document* doc);
    pdf_document* Document() const { return doc_; }

    // The font of the dictionary, loading it when needed (loaded, when given, is MuPDF's
    // font already loaded for it and is kept instead of loading again). A null or
    // unloadable dictionary gives the document's stand-in font. Null only when MuPDF
    // cannot give even that, or when the cache is not bound.
    std::shared_ptr<PdfFont> GetFont(pdf_obj* dict, pdf_font_desc* loaded = nullptr);

private:
    void Clear();

    pdf_document* doc_ = nullptr;
    // Keyed by object number for indirect dictionaries and by address for direct ones
    // (which the cache keeps alive through the font's own reference).
    std::map<int, std::shared_ptr<PdfFont>> byNumber_;
    std::unordered_map<const pdf_obj*, std::shared_ptr<PdfFont>> byAddress_;
    std::shared_ptr<PdfFont> standIn_;
};
