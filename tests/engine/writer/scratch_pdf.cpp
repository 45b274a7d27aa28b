/*
 * Builds small PDF documents in memory, object by object, through MuPDF. Calls that may throw run
 * inside TryMu, and Check turns its false result into a C++ exception. The references that the
 * Add, New and Parse methods create go into one list, which the destructor drops, so callers
 * borrow what they get and must not drop it or use it after the fixture is gone.
 */
#include "scratch_pdf.h"

#include <stdexcept>

namespace writer_test {

using pdsdk::TryMu;

namespace {

void Check(bool ok) {
    if (!ok)
        throw std::runtime_error("MuPDF failed while building a test document");
}

}  // namespace

ScratchPdf::ScratchPdf() : ctx_(pdsdk::Ctx()) {
    Check(TryMu(ctx_, [&] { doc_ = pdf_create_document(ctx_); }));
}

ScratchPdf::~ScratchPdf() {
    // The object references are given up before the document they belong to.
    for (pdf_obj* obj : kept_)
        pdf_drop_obj(ctx_, obj);
    pdf_drop_document(ctx_, doc_);
}

pdf_obj* ScratchPdf::AddStream(const std::string& text) {
    pdf_obj* ref = nullptr;
    Check(TryMu(ctx_, [&] {
        fz_buffer* buffer =
            fz_new_buffer_from_copied_data(ctx_, reinterpret_cast<const unsigned char*>(text.data()), text.size());
        // The document takes its own reference to the buffer, so the local one is dropped whether
        // or not the call succeeds.
        fz_try(ctx_) { ref = pdf_add_stream(ctx_, doc_, buffer, nullptr, 0); }
        fz_always(ctx_) { fz_drop_buffer(ctx_, buffer); }
        fz_catch(ctx_) { fz_rethrow(ctx_); }
    }));
    kept_.push_back(ref);
    return ref;
}

pdf_obj* ScratchPdf::AddPage(pdf_obj* contents) {
    pdf_obj* page = nullptr;
    Check(TryMu(ctx_, [&] {
        pdf_obj* resources = pdf_new_dict(ctx_, doc_, 1);
        fz_try(ctx_) {
            page = pdf_add_page(ctx_, doc_, fz_make_rect(0, 0, 200, 200), 0, resources, nullptr);
            if (contents)
                pdf_dict_put(ctx_, page, PDF_NAME(Contents), contents);
            else
                pdf_dict_del(ctx_, page, PDF_NAME(Contents));
            // Creating the page object does not put it into the page tree; this call does, and -1
            // means at the end.
            pdf_insert_page(ctx_, doc_, -1, page);
        }
        fz_always(ctx_) { pdf_drop_obj(ctx_, resources); }
        fz_catch(ctx_) { fz_rethrow(ctx_); }
    }));
    kept_.push_back(page);
    // The list keeps the indirect reference, while the caller gets the dictionary behind it.
    pdf_obj* dict = nullptr;
    Check(TryMu(ctx_, [&] { dict = pdf_resolve_indirect(ctx_, page); }));
    return dict;
}

pdf_obj* ScratchPdf::NewArray(const std::vector<pdf_obj*>& items) {
    pdf_obj* array = nullptr;
    Check(TryMu(ctx_, [&] {
        // The 4 is only an initial capacity; the array grows as items are pushed.
        array = pdf_new_array(ctx_, doc_, 4);
        for (pdf_obj* item : items)
            pdf_array_push(ctx_, array, item);
    }));
    kept_.push_back(array);
    return array;
}

pdf_obj* ScratchPdf::Parse(const std::string& syntax) {
    pdf_obj* obj = nullptr;
    pdf_lexbuf lexbuf;
    pdf_lexbuf_init(ctx_, &lexbuf, PDF_LEXBUF_SMALL);
    fz_stream* stream = nullptr;
    const bool ok = TryMu(ctx_, [&] {
        stream = fz_open_memory(ctx_, reinterpret_cast<const unsigned char*>(syntax.data()), syntax.size());
        obj = pdf_parse_stm_obj(ctx_, doc_, stream, &lexbuf);
    });
    // Stream and lexer buffer are released before the result is checked, since Check may throw.
    fz_drop_stream(ctx_, stream);
    pdf_lexbuf_fin(ctx_, &lexbuf);
    Check(ok);
    kept_.push_back(obj);
    return obj;
}

std::string ScratchPdf::StreamText(pdf_obj* stream) const {
    fz_buffer* buffer = nullptr;
    Check(TryMu(ctx_, [&] { buffer = pdf_load_stream(ctx_, stream); }));
    // The holder owns the buffer from here on, so it is dropped even if copying the text throws.
    const pdsdk::FzBufferPtr holder(buffer);
    unsigned char* data = nullptr;
    const size_t size = fz_buffer_storage(ctx_, buffer, &data);
    return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace writer_test
