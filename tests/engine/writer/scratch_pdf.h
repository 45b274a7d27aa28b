// A MuPDF document built object by object for the writer's tests.
#pragma once

#include <string>
#include <vector>

#include "core/mupdf_guard.h"

namespace writer_test {

class ScratchPdf {
public:
    ScratchPdf();
    ~ScratchPdf();
    ScratchPdf(const ScratchPdf&) = delete;
    ScratchPdf& operator=(const ScratchPdf&) = delete;

    pdf_document* Doc() const { return doc_; }
    fz_context* Ctx() const { return ctx_; }

    // An uncompressed stream holding text; the document keeps it (borrowed reference).
    pdf_obj* AddStream(const std::string& text);
    // A page (200 x 200) appended to the document; contents is stored as given (may be null).
    pdf_obj* AddPage(pdf_obj* contents);
    // An array of the given objects (owned by the document through the last page using it).
    pdf_obj* NewArray(const std::vector<pdf_obj*>& items);
    // Parses PDF object syntax ("<< /Type /Font >>") into a direct object kept by the fixture.
    pdf_obj* Parse(const std::string& syntax);

    std::string StreamText(pdf_obj* stream) const;

private:
    fz_context* ctx_;
    pdf_document* doc_ = nullptr;
    std::vector<pdf_obj*> kept_;
};

}  // namespace writer_test
