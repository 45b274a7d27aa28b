// Walking an outline as a file gives it, where First and Next chains may lead back to items
// met before.
#pragma once

#include <mupdf/pdf.h>

#include <optional>
#include <unordered_set>
#include <vector>

#include "core/mupdf_guard.h"

namespace doctools {

// Visits the items of the sibling chain that begins at first and everything below them, each
// item once and every item before its descendants: a First or Next that leads to an item met
// before, or to no dictionary, ends that chain. visit(item, parent, previous) gets the token
// made for the item's parent (root for the first chain) and for the sibling visited just
// before it (a default token for the first of a chain), and answers the item's own token, or
// nothing to end the chain there. The walk keeps its own stack, so no depth of nesting
// exhausts the thread's.
template <typename Token, typename Visit>
void WalkOutline(fz_context* ctx, pdf_obj* first, Token root, Visit&& visit) {
    struct Chain {
        pdf_obj* first;
        Token parent;
    };
    std::unordered_set<pdf_obj*> seen;
    std::vector<Chain> chains{{first, root}};
    while (!chains.empty()) {
        const Chain chain = chains.back();
        chains.pop_back();
        Token previous{};
        for (pdf_obj* item = chain.first; item;) {
            pdf_obj* child = nullptr;
            pdf_obj* next = nullptr;
            const bool read = pdsdk::TryMu(ctx, [&] {
                item = pdf_resolve_indirect(ctx, item);
                if (!pdf_is_dict(ctx, item)) {
                    item = nullptr;
                    return;
                }
                child = pdf_dict_get(ctx, item, PDF_NAME(First));
                next = pdf_dict_get(ctx, item, PDF_NAME(Next));
            });
            if (!read || !item || !seen.insert(item).second)
                break;
            const std::optional<Token> made = visit(item, chain.parent, previous);
            if (!made)
                break;
            if (child)
                chains.push_back({child, *made});
            previous = *made;
            item = next;
        }
    }
}

}  // namespace doctools
