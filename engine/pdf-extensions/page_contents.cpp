#include "pdf-extensions/page_contents.h"

namespace pdsdk {

namespace {

// Whether one "Contents" value (a stream or an array of streams, directly or through a
// reference) names the given object.
bool ContentsRefersTo(fz_context* ctx, pdf_obj* contents, int number) {
    if (pdf_is_array(ctx, contents)) {
        const int n = pdf_array_len(ctx, contents);
        for (int i = 0; i < n; ++i)
            if (pdf_to_num(ctx, pdf_array_get(ctx, contents, i)) == number)
                return true;
        return false;
    }
    return pdf_to_num(ctx, contents) == number;
}

// Sets "Contents" to a new, empty stream and answers the page's reference to it.
pdf_obj* AttachNewStream(fz_context* ctx, pdf_document* doc, pdf_obj* page) {
    fz_buffer* empty = fz_new_buffer(ctx, 0);
    pdf_obj* stream = nullptr;
    fz_var(stream);
    fz_try(ctx) {
        stream = pdf_add_stream(ctx, doc, empty, nullptr, 0);
        pdf_dict_put(ctx, page, PDF_NAME(Contents), stream);
    }
    fz_always(ctx) {
        pdf_drop_obj(ctx, stream);
        fz_drop_buffer(ctx, empty);
    }
    fz_catch(ctx) { fz_rethrow(ctx); }
    return pdf_dict_get(ctx, page, PDF_NAME(Contents));
}

void EmptyStream(fz_context* ctx, pdf_document* doc, pdf_obj* stream) {
    fz_buffer* empty = fz_new_buffer(ctx, 0);
    fz_try(ctx) { pdf_update_stream(ctx, doc, stream, empty, 0); }
    fz_always(ctx) { fz_drop_buffer(ctx, empty); }
    fz_catch(ctx) { fz_rethrow(ctx); }
}

bool IsOwnStream(fz_context* ctx, pdf_document* doc, pdf_obj* stream, pdf_obj* page) {
    return pdf_is_stream(ctx, stream) && !IsContentStreamShared(ctx, doc, pdf_to_num(ctx, stream), page);
}

}  // namespace

bool IsContentStreamShared(fz_context* ctx, pdf_document* doc, int streamNumber, pdf_obj* ignoredPage) {
    if (streamNumber <= 0)
        return false;
    pdf_obj* ignored = pdf_resolve_indirect(ctx, ignoredPage);
    bool shared = false;
    // The page tree is loaded once for the walk, so each page is found in constant time.
    pdf_load_page_tree(ctx, doc);
    fz_try(ctx) {
        const int pages = pdf_count_pages(ctx, doc);
        for (int i = 0; i < pages && !shared; ++i) {
            pdf_obj* page = pdf_lookup_page_obj(ctx, doc, i);
            shared = pdf_resolve_indirect(ctx, page) != ignored &&
                     ContentsRefersTo(ctx, pdf_dict_get(ctx, page, PDF_NAME(Contents)), streamNumber);
        }
    }
    fz_always(ctx) { pdf_drop_page_tree(ctx, doc); }
    fz_catch(ctx) { fz_rethrow(ctx); }
    return shared;
}

pdf_obj* NormalizePageContents(fz_context* ctx, pdf_document* doc, pdf_obj* page) {
    pdf_obj* contents = pdf_dict_get(ctx, page, PDF_NAME(Contents));
    if (!contents)
        return AttachNewStream(ctx, doc, page);

    if (pdf_is_stream(ctx, contents))
        return IsOwnStream(ctx, doc, contents, page) ? contents : AttachNewStream(ctx, doc, page);

    if (!pdf_is_array(ctx, contents))
        return nullptr;

    const int n = pdf_array_len(ctx, contents);
    for (int i = 1; i < n; ++i) {
        pdf_obj* other = pdf_array_get(ctx, contents, i);
        if (IsOwnStream(ctx, doc, other, page))
            EmptyStream(ctx, doc, other);
    }
    pdf_obj* first = n > 0 ? pdf_array_get(ctx, contents, 0) : nullptr;
    if (!pdf_is_stream(ctx, first))
        return AttachNewStream(ctx, doc, page);
    // Keep the first stream alive while the array that holds it is replaced.
    pdf_obj* kept = pdf_keep_obj(ctx, first);
    fz_try(ctx) { pdf_dict_put(ctx, page, PDF_NAME(Contents), kept); }
    fz_always(ctx) { pdf_drop_obj(ctx, kept); }
    fz_catch(ctx) { fz_rethrow(ctx); }
    first = pdf_dict_get(ctx, page, PDF_NAME(Contents));
    return IsOwnStream(ctx, doc, first, page) ? first : AttachNewStream(ctx, doc, page);
}

}  // namespace pdsdk
