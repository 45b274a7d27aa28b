// Shared helpers of the font tests: installed font files, a document to add fonts to, and
// reads of the dictionaries a font was written as.
#pragma once

#include <memory>
#include <string>

#include "IPDF_Document.h"
#include "IPDF_Font.h"
#include "implementation/document.h"
#include "implementation/font.h"

namespace font_test {

inline const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline const char* kDejaVuSansBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
inline const char* kDejaVuSansOblique = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Oblique.ttf";
inline const char* kNotoSansCjk = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
inline const char* kInter = "/usr/share/fonts/opentype/inter/Inter-Regular.otf";

struct DocumentDeleter {
    void operator()(DocumentImpl* d) const { delete d; }
};
using DocumentPtr = std::unique_ptr<DocumentImpl, DocumentDeleter>;

// A new document of one blank US Letter page.
DocumentPtr NewDocument();

// The font dictionary of a font made by the engine.
pdf_obj* DictOf(IPDF_Font* font);
// The descendant of a Type0 font dictionary.
pdf_obj* DescendantOf(pdf_obj* font);
// The font descriptor: the dictionary's own, or its descendant's.
pdf_obj* DescriptorOf(pdf_obj* font);

std::string NameAt(pdf_obj* dict, const char* key);
int IntAt(pdf_obj* dict, const char* key);
int ArrayLength(pdf_obj* dict, const char* key);
bool Has(pdf_obj* dict, const char* key);

}  // namespace font_test
