// FontImpl: the IPDF_Font of one font dictionary of a document, over the page-object
// model's font of that dictionary (so that fonts handed out and text objects agree).
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "IPDF_Font.h"
#include "core/mupdf_guard.h"
#include "core/objects/font.h"

class DocumentImpl;

class FontImpl : public IPDF_Font {
public:
    // The font of a font dictionary (or a reference to one) of the document's PDF; null
    // when it is no font dictionary or MuPDF cannot load it.
    static std::unique_ptr<FontImpl> Load(DocumentImpl* document, pdf_obj* fontDict);
    ~FontImpl() override;
    FontImpl(const FontImpl&) = delete;
    FontImpl& operator=(const FontImpl&) = delete;

    int GetFontType() override;
    int GetFlags() override;
    int IsEmbedded() override;
    int GetCharset() override;
    int IsItalic() override;
    int IsBold() override;
    int IsVertical() override;
    int IsSameFont(IPDF_Font* other) override;
    int CanShowChar(uint32_t unicode) override;
    const char16_t* GetPsName() override;
    const char16_t* GetFamilyName() override;
    const char16_t* GetBaseFontName() override;
    const char* GetBaseFontNameUtf8() override;
    float GetLineHeight(float fontSize) override;
    float GetCharWidth(uint32_t code) override;
    IPDF_Font* GetStandardEquivalent(int charset) override;

    // The accessors below answer for the document's current PDF: after the document read
    // its file again (a save does), the font is found there again. A font the new PDF does
    // not have (a save drops fonts nothing uses) stays with the PDF it came from, which it
    // keeps: it still answers, but MuPDF refuses to put it into another PDF.
    //
    // What a resources dictionary names the font by: the reference of a dictionary that is
    // an object of the file, or the dictionary itself when it is a direct object.
    pdf_obj* FontDict();
    pdf_font_desc* Desc();
    // The page-object model's font of the dictionary.
    std::shared_ptr<PdfFont> LibraryFont();
    // True when the wrapper stands for this (resolved) font dictionary.
    bool Wraps(pdf_obj* dict);

private:
    // A font dictionary of one PDF with the model's font of it. The PDF is held, so that
    // the dictionary stays readable after the document has moved on to another PDF.
    struct Binding {
        pdsdk::PdfDocumentPtr pdf;
        pdsdk::PdfObjPtr ref;
        pdsdk::PdfObjPtr dict;
        std::shared_ptr<PdfFont> font;
    };

    static bool Bind(DocumentImpl* document, pdf_obj* fontDict, Binding* out);
    explicit FontImpl(DocumentImpl* document, Binding binding);

    // Moves the binding to the document's current PDF when that has changed and has the font.
    void Follow();
    PdfFont& Font();
    std::string Subtype();

    DocumentImpl* document_;
    Binding binding_;
    pdsdk::PdfDocumentPtr searchedPdf_;  // the last PDF searched for the font, found or not

    std::u16string psName_;
    std::u16string familyName_;
    std::u16string baseFontName_;
    std::string baseFontNameUtf8_;
    std::mutex lock_;
};
