#include "pdf-extensions/page_contents.h"

#include <unordered_set>

#include "core/mupdf_guard.h"
#include "pdf-extensions/page_tree_walk.h"

namespace pdsdk {

namespace {

// The content streams of the pages other than one, as the page tree lists them.
struct OtherPagesContent {
    std::unordered_set<int> streams;
    bool complete = true;  // false when the walk stopped early: then any stream may be in use

    bool Uses(int number) const { return number > 0 && (!complete || streams.count(number) > 0); }
};

OtherPagesContent ContentOfOtherPages(fz_context* ctx, pdf_document* doc, pdf_obj* ignoredPage) {
    OtherPagesContent content;
    // MuPDF error discipline: the visitor runs inside the walk's guard and may throw.
    content.complete = ForEachOtherPage(ctx, doc, ignoredPage, [&](pdf_obj* page) {
        pdf_obj* contents = pdf_dict_get(ctx, page, PDF_NAME(Contents));
        if (!pdf_is_array(ctx, contents)) {
            content.streams.insert(pdf_to_num(ctx, contents));
            return;
        }
        const int n = pdf_array_len(ctx, contents);
        for (int i = 0; i < n; ++i)
            content.streams.insert(pdf_to_num(ctx, pdf_array_get(ctx, contents, i)));
    });
    return content;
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

// A stream made to be drawn as a form XObject (by a page's "Do", or as an appearance) is in
// use wherever it is drawn, with resources of its own: content written into it for the page
// would show there, naming resources it lacks.
bool IsFormStream(fz_context* ctx, pdf_obj* stream) {
    return pdf_name_eq(ctx, pdf_dict_get(ctx, stream, PDF_NAME(Subtype)), PDF_NAME(Form)) ||
           pdf_name_eq(ctx, pdf_dict_get(ctx, stream, PDF_NAME(Type)), PDF_NAME(XObject)) ||
           pdf_dict_get(ctx, stream, PDF_NAME(BBox));
}

bool IsOwnStream(fz_context* ctx, pdf_obj* stream, const OtherPagesContent& others) {
    return pdf_is_stream(ctx, stream) && !others.Uses(pdf_to_num(ctx, stream)) && !IsFormStream(ctx, stream);
}

// MuPDF error discipline: may throw.
pdf_obj* Normalize(fz_context* ctx, pdf_document* doc, pdf_obj* page, const OtherPagesContent& others) {
    pdf_obj* contents = pdf_dict_get(ctx, page, PDF_NAME(Contents));
    if (!contents)
        return AttachNewStream(ctx, doc, page);

    if (pdf_is_stream(ctx, contents))
        return IsOwnStream(ctx, contents, others) ? contents : AttachNewStream(ctx, doc, page);

    if (!pdf_is_array(ctx, contents))
        return nullptr;

    const int n = pdf_array_len(ctx, contents);
    for (int i = 1; i < n; ++i) {
        pdf_obj* other = pdf_array_get(ctx, contents, i);
        if (IsOwnStream(ctx, other, others))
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
    return IsOwnStream(ctx, first, others) ? first : AttachNewStream(ctx, doc, page);
}

}  // namespace

pdf_obj* NormalizePageContents(fz_context* ctx, pdf_document* doc, pdf_obj* page) {
    // The other pages' streams are found once, before anything here may throw.
    const OtherPagesContent others = ContentOfOtherPages(ctx, doc, page);
    pdf_obj* target = nullptr;
    return TryMu(ctx, [&] { target = Normalize(ctx, doc, page, others); }) ? target : nullptr;
}

}  // namespace pdsdk
