/*
 * Makes documents for the font tests and reads font dictionaries through MuPDF. A Type0 font keeps
 * its descriptor in its descendant, so the search for it falls back from the outer dictionary to
 * the first DescendantFonts entry. Objects that come from dictionary and array lookups are
 * borrowed and must not be dropped.
 */
#include "font_test_support.h"

#include "core/mupdf_guard.h"

namespace font_test {

using pdsdk::Ctx;

DocumentPtr NewDocument() {
    DocumentPtr doc(new DocumentImpl());
    doc->CreateNew(612, 792, 1);
    return doc;
}

pdf_obj* DictOf(IPDF_Font* font) { return font ? static_cast<FontImpl*>(font)->FontDict() : nullptr; }

pdf_obj* DescendantOf(pdf_obj* font) { return pdf_array_get(Ctx(), pdf_dict_gets(Ctx(), font, "DescendantFonts"), 0); }

pdf_obj* DescriptorOf(pdf_obj* font) {
    pdf_obj* own = pdf_dict_gets(Ctx(), font, "FontDescriptor");
    return own ? own : pdf_dict_gets(Ctx(), DescendantOf(font), "FontDescriptor");
}

// A missing key and a value of another type both give an empty string.
std::string NameAt(pdf_obj* dict, const char* key) {
    pdf_obj* value = pdf_dict_gets(Ctx(), dict, key);
    return pdf_is_name(Ctx(), value) ? pdf_to_name(Ctx(), value) : std::string();
}

int IntAt(pdf_obj* dict, const char* key) { return pdf_to_int(Ctx(), pdf_dict_gets(Ctx(), dict, key)); }

int ArrayLength(pdf_obj* dict, const char* key) { return pdf_array_len(Ctx(), pdf_dict_gets(Ctx(), dict, key)); }

bool Has(pdf_obj* dict, const char* key) { return pdf_dict_gets(Ctx(), dict, key) != nullptr; }

}  // namespace font_test
