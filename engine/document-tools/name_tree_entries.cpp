/*
 * Flattens a name tree into positions within its Names arrays, through which single entries are
 * then read or deleted. The walk keeps its own stack instead of recursing, and the positions hold
 * only until an earlier entry of the same leaf is removed.
 */
#include "document-tools/name_tree_entries.h"

#include <unordered_set>

#include "core/mupdf_guard.h"

namespace doctools {

std::vector<NameTreeEntry> NameTreeEntries(fz_context* ctx, pdf_obj* root) {
    std::vector<NameTreeEntry> entries;
    std::vector<pdf_obj*> pending{root};
    std::unordered_set<pdf_obj*> seen;
    while (!pending.empty()) {
        pdf_obj* node = pending.back();
        pending.pop_back();
        pdf_obj* names = nullptr;
        pdf_obj* kids = nullptr;
        const bool read = pdsdk::TryMu(ctx, [&] {
            node = pdf_resolve_indirect(ctx, node);
            if (!pdf_is_dict(ctx, node))
                node = nullptr;
            names = pdf_resolve_indirect(ctx, pdf_dict_get(ctx, node, PDF_NAME(Names)));
            kids = pdf_resolve_indirect(ctx, pdf_dict_get(ctx, node, PDF_NAME(Kids)));
        });
        // The set holds resolved dictionaries, so two references to one node count as the same.
        if (!read || !node || !seen.insert(node).second)
            continue;
        // The resolved arrays are direct objects, whose accessors throw nothing.
        if (pdf_is_array(ctx, names))
            for (int i = 0; i + 1 < pdf_array_len(ctx, names); i += 2)
                entries.push_back({names, i});
        // Pushed last to first, because the stack pops from the back and the first kid must come
        // out next.
        if (pdf_is_array(ctx, kids))
            for (int i = pdf_array_len(ctx, kids) - 1; i >= 0; --i)
                pending.push_back(pdf_array_get(ctx, kids, i));
    }
    return entries;
}

pdf_obj* NameTreeValue(fz_context* ctx, const NameTreeEntry& entry) {
    return pdf_resolve_indirect(ctx, pdf_array_get(ctx, entry.names, entry.keyIndex + 1));
}

void RemoveNameTreeEntry(fz_context* ctx, const NameTreeEntry& entry) {
    // The value goes first: deleting the key would shift the value down to keyIndex.
    pdf_array_delete(ctx, entry.names, entry.keyIndex + 1);
    pdf_array_delete(ctx, entry.names, entry.keyIndex);
}

}  // namespace doctools
