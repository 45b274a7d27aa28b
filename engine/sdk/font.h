// CPDSDK_Font: the IPDF_Font of one font dictionary of a document.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "IPDF_Font.h"
#include "sdk/mupdf_guard.h"

class CPDSDK_DocumentImpl;

class CPDSDK_Font : public IPDF_Font {
public:
    // The font of a (resolved) font dictionary; null when MuPDF cannot load it.
    static std::unique_ptr<CPDSDK_Font> Load(CPDSDK_DocumentImpl* document, pdf_obj* fontDict);
    ~CPDSDK_Font() override;
    CPDSDK_Font(const CPDSDK_Font&) = delete;
    CPDSDK_Font& operator=(const CPDSDK_Font&) = delete;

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

    // The font dictionary the wrapper stands for: its identity.
    pdf_obj* FontDict() const { return dict_.get(); }
    // What a resources dictionary names the font by: its indirect reference, or the
    // dictionary itself when it is a direct object.
    pdf_obj* FontObject() const { return ref_ ? ref_.get() : dict_.get(); }
    pdf_font_desc* Desc() const { return desc_; }

private:
    CPDSDK_Font(CPDSDK_DocumentImpl* document, pdf_obj* ref, pdf_obj* dict, pdf_font_desc* desc);

    std::string FaceFamilyName() const;
    std::string BaseFontBytes() const;
    std::string DictName(pdf_obj* key) const;
    int CidOf(uint32_t code) const;
    // The lowest code that shows the Unicode value, -1 when none does.
    int64_t CodeOf(char32_t unicode);

    CPDSDK_DocumentImpl* document_;
    pdsdk::PdfObjPtr ref_;
    pdsdk::PdfObjPtr dict_;
    pdf_font_desc* desc_;

    std::u16string psName_;
    std::u16string familyName_;
    std::u16string baseFontName_;
    std::string baseFontNameUtf8_;

    std::mutex lock_;
    bool codesBuilt_ = false;
    std::unordered_map<char32_t, uint32_t> codeOfUnicode_;
};
