// The fonts a document has handed out, in the order they were made, and the font
// dictionaries it has written, so that the same font added twice is written once.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/mupdf_guard.h"

class DocumentImpl;
class FontImpl;

namespace pdsdk {

// What makes two requests for a font write the same dictionaries.
struct WrittenFontKey {
    std::array<unsigned char, 16> programDigest{};  // of the font file (all zero for standard fonts)
    std::string name;                               // the standard font name
    int faceIndex = 0;
    int charset = 0;
    int encoding = 0;
    bool vertical = false;
    int weight = 0;
    int italicAngle = 0;
    bool embedded = false;  // the font program is in the file

    bool operator==(const WrittenFontKey&) const = default;
};

class DocumentFontList {
public:
    DocumentFontList();
    ~DocumentFontList();
    DocumentFontList(const DocumentFontList&) = delete;
    DocumentFontList& operator=(const DocumentFontList&) = delete;

    // The wrapper of the font dictionary, made and appended when there is none yet; null
    // when the font cannot be loaded.
    FontImpl* Wrap(DocumentImpl* document, pdf_obj* fontDict);
    // Always a new wrapper, appended to the list.
    FontImpl* Append(DocumentImpl* document, pdf_obj* fontDict);

    // The dictionary written earlier for the same request in the same PDF, or null.
    pdf_obj* FindWritten(pdf_document* pdf, const WrittenFontKey& key);
    void RememberWritten(pdf_document* pdf, const WrittenFontKey& key, pdf_obj* fontDict);

private:
    // Written dictionaries belong to one PDF: a different one forgets them all. The list
    // holds the PDF so that its address cannot be reused by another one meanwhile.
    void Bind(pdf_document* pdf);

    std::vector<std::unique_ptr<FontImpl>> fonts_;
    PdfDocumentPtr boundPdf_;
    std::vector<std::pair<WrittenFontKey, PdfObjPtr>> written_;
};

}  // namespace pdsdk
