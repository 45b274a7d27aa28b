#include "pdf-extensions/page_contents.h"

#include <cstddef>
#include <unordered_set>
#include <vector>

#include "core/mupdf_guard.h"

namespace pdsdk {

namespace {

// Bounds of the page-tree walk. A document's "Count" is not trusted to size anything: the
// walk follows the "Kids" that are really there, and gives up (answering "shared") on a tree
// deeper or larger than any real document's.
constexpr int kMaxTreeDepth = 256;
constexpr size_t kMaxTreeEntries = size_t{1} << 21;  // tree nodes and contents elements together

// The content streams of the pages other than one, as the page tree lists them.
struct OtherPagesContent {
    std::unordered_set<int> streams;
    bool complete = true;  // false when the walk stopped early: then any stream may be in use

    bool Uses(int number) const { return number > 0 && (!complete || streams.count(number) > 0); }
};

struct PendingNode {
    pdf_obj* node;
    int depth;
};

struct TreeWalk {
    pdf_obj* ignoredPage = nullptr;  // resolved
    std::vector<PendingNode> pending;
    std::unordered_set<int> visited;  // object numbers of the nodes seen
    size_t budget = kMaxTreeEntries;
    OtherPagesContent content;

    // Takes count entries from the budget; false (and the walk incomplete) when it runs out.
    bool Spend(size_t count) {
        if (count > budget) {
            content.complete = false;
            return false;
        }
        budget -= count;
        return true;
    }
};

// One node of the page tree: an inner node queues its kids, a page adds its content streams.
// MuPDF error discipline: may throw.
void VisitNode(fz_context* ctx, const PendingNode& next, TreeWalk& walk) {
    pdf_obj* kids = pdf_dict_get(ctx, next.node, PDF_NAME(Kids));
    const bool page = pdf_name_eq(ctx, pdf_dict_get(ctx, next.node, PDF_NAME(Type)), PDF_NAME(Page));
    if (pdf_is_array(ctx, kids) && !page) {
        const int n = pdf_array_len(ctx, kids);
        if (!walk.Spend(static_cast<size_t>(n)))
            return;
        for (int i = n - 1; i >= 0; --i)
            walk.pending.push_back({pdf_array_get(ctx, kids, i), next.depth + 1});
        return;
    }
    if (!pdf_is_dict(ctx, next.node) || pdf_resolve_indirect(ctx, next.node) == walk.ignoredPage)
        return;
    pdf_obj* contents = pdf_dict_get(ctx, next.node, PDF_NAME(Contents));
    if (!pdf_is_array(ctx, contents)) {
        walk.content.streams.insert(pdf_to_num(ctx, contents));
        return;
    }
    const int n = pdf_array_len(ctx, contents);
    if (!walk.Spend(static_cast<size_t>(n)))
        return;
    for (int i = 0; i < n; ++i)
        walk.content.streams.insert(pdf_to_num(ctx, pdf_array_get(ctx, contents, i)));
}

OtherPagesContent ContentOfOtherPages(fz_context* ctx, pdf_document* doc, pdf_obj* ignoredPage) {
    TreeWalk walk;
    walk.content.complete = TryMu(ctx, [&] {
        walk.ignoredPage = pdf_resolve_indirect(ctx, ignoredPage);
        walk.pending.push_back({pdf_dict_getp(ctx, pdf_trailer(ctx, doc), "Root/Pages"), 0});
    });
    while (walk.content.complete && !walk.pending.empty()) {
        const PendingNode next = walk.pending.back();
        walk.pending.pop_back();
        const int number = pdf_to_num(ctx, next.node);
        if (number > 0 && !walk.visited.insert(number).second)
            continue;  // listed twice, or a cycle back to a node already seen
        if (next.depth > kMaxTreeDepth) {
            walk.content.complete = false;
            break;
        }
        if (!TryMu(ctx, [&] { VisitNode(ctx, next, walk); }))
            walk.content.complete = false;
    }
    return std::move(walk.content);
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

bool IsOwnStream(fz_context* ctx, pdf_obj* stream, const OtherPagesContent& others) {
    return pdf_is_stream(ctx, stream) && !others.Uses(pdf_to_num(ctx, stream));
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

bool IsContentStreamShared(fz_context* ctx, pdf_document* doc, int streamNumber, pdf_obj* ignoredPage) {
    return streamNumber > 0 && ContentOfOtherPages(ctx, doc, ignoredPage).Uses(streamNumber);
}

pdf_obj* NormalizePageContents(fz_context* ctx, pdf_document* doc, pdf_obj* page) {
    // The other pages' streams are found once, before anything here may throw.
    const OtherPagesContent others = ContentOfOtherPages(ctx, doc, page);
    pdf_obj* target = nullptr;
    return TryMu(ctx, [&] { target = Normalize(ctx, doc, page, others); }) ? target : nullptr;
}

}  // namespace pdsdk
