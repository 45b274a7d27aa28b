/*
 * Reopens a written PDF with MuPDF and compares its page count with the expected one. Both counts
 * come from CountPages, where -1 stands for a page tree that is not there.
 */
#include "implementation/writer/written_file_check.h"

#include "core/mupdf_guard.h"

using pdsdk::Ctx;
using pdsdk::TryMu;

namespace {

// Called inside TryMu.
int CountPages(fz_context* ctx, pdf_document* doc) {
    pdf_obj* pages = pdf_dict_getp(ctx, pdf_trailer(ctx, doc), "Root/Pages");
    return pdf_is_dict(ctx, pages) ? pdf_count_pages(ctx, doc) : -1;
}

}  // namespace

int PageTreeCount(pdf_document* doc) {
    fz_context* ctx = Ctx();
    int count = -1;
    TryMu(ctx, [&] { count = CountPages(ctx, doc); });
    return count;
}

bool ReadsWithPageTree(FILE* file, const std::string& password, int pages) {
    // A negative expectation is refused here, or it would match the -1 of an unreadable copy.
    if (pages < 0 || std::fflush(file) != 0)
        return false;
    fz_context* ctx = Ctx();
    fz_stream* stream = nullptr;
    pdf_document* copy = nullptr;
    int count = -1;
    const char* secret = password.c_str();
    // A throw or a refused password leaves count at -1; the pointers live outside so that they are
    // dropped either way.
    TryMu(ctx, [&] {
        stream = fz_open_file_ptr_no_close(ctx, file);
        copy = pdf_open_document_with_stream(ctx, stream);
        if (pdf_needs_password(ctx, copy) && !pdf_authenticate_password(ctx, copy, secret))
            return;
        count = CountPages(ctx, copy);
    });
    pdf_drop_document(ctx, copy);
    fz_drop_stream(ctx, stream);
    return count == pages;
}
