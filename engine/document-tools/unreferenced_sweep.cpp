// The unreferenced-object sweep: marks what the trailer, the catalog and the document
// information reach, and deletes every other object of the table.
#include <vector>

#include "core/mupdf_guard.h"
#include "document-tools/object_table.h"
#include "document-tools/optimizer_passes.h"

using namespace pdsdk;

namespace doctools {

namespace {

// Marks every object reached from root. A number is recorded before its object is loaded,
// so shared objects and cycles are followed once; the walk keeps its own stack, so no depth
// of nesting can exhaust the thread's.
void MarkReachable(fz_context* ctx, pdf_obj* root, std::vector<char>& reached) {
    std::vector<pdf_obj*> pending{root};
    while (!pending.empty()) {
        pdf_obj* obj = pending.back();
        pending.pop_back();
        bool follow = true;
        const bool read = TryMu(ctx, [&] {
            if (!pdf_is_indirect(ctx, obj))
                return;
            const int num = pdf_to_num(ctx, obj);
            if (num <= 0 || num >= static_cast<int>(reached.size()) || reached[static_cast<size_t>(num)]) {
                follow = false;
                return;
            }
            reached[static_cast<size_t>(num)] = 1;
            obj = pdf_resolve_indirect(ctx, obj);
        });
        // obj is now a direct object, whose accessors throw nothing.
        if (!read || !follow || !obj)
            continue;
        if (pdf_is_array(ctx, obj)) {
            for (int i = pdf_array_len(ctx, obj) - 1; i >= 0; --i)
                pending.push_back(pdf_array_get(ctx, obj, i));
        } else if (pdf_is_dict(ctx, obj)) {
            for (int i = pdf_dict_len(ctx, obj) - 1; i >= 0; --i)
                pending.push_back(pdf_dict_get_val(ctx, obj, i));
        }
    }
}

}  // namespace

int SweepUnreferenced(const OptimizePass& pass) {
    fz_context* ctx = Ctx();
    pdf_document* doc = pass.doc;
    const std::vector<int> numbers = ObjectsInUse(ctx, doc);
    if (numbers.empty())
        return kOptimizeDone;
    std::vector<char> reached(static_cast<size_t>(numbers.back()) + 1, 0);
    // The trailer reaches the catalog, the document information and the encryption
    // dictionary; an object nothing of it reaches is of no use to a reader.
    pdf_obj* trailer = nullptr;
    if (!TryMu(ctx, [&] { trailer = pdf_trailer(ctx, doc); }) || !trailer)
        return kOptimizeDone;
    MarkReachable(ctx, trailer, reached);

    std::vector<int> unreferenced;
    for (const int num : numbers) {
        if (reached[static_cast<size_t>(num)])
            continue;
        int64_t length = 0;
        bool structure = false;
        TryMu(ctx, [&] {
            pdf_obj* ref = pdf_new_indirect(ctx, doc, num, 0);
            fz_try(ctx) {
                structure = IsFileStructureStream(ctx, ref);
                if (!structure)
                    length = StoredStreamLength(ctx, ref);
            }
            fz_always(ctx) { pdf_drop_obj(ctx, ref); }
            fz_catch(ctx) { fz_rethrow(ctx); }
        });
        if (structure)
            continue;
        unreferenced.push_back(num);
        pass.saved += length;
    }
    if (pass.apply)
        for (const int num : unreferenced)
            TryMu(ctx, [&] { pdf_delete_object(ctx, doc, num); });
    return kOptimizeDone;
}

}  // namespace doctools
