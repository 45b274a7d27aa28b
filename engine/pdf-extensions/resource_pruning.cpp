/*
 * Replaces a holder's resources with a new dictionary filled from the used names. A first pass
 * only reads, and gives up on pruning if a used resource relies on the holder's dictionary. The
 * second pass copies the wanted entries and attaches the result as its last step, so a failure
 * while copying leaves the holder with its former resources.
 */
#include "pdf-extensions/resource_pruning.h"

#include <cstring>

#include "core/mupdf_guard.h"

namespace pdsdk {

namespace {

// Whether a used resource draws with the resources of whatever uses it: a form, a tiling
// pattern or a Type3 font without "Resources" of its own.
bool BorrowsResources(fz_context* ctx, const char* type, pdf_obj* value) {
    if (pdf_dict_get(ctx, value, PDF_NAME(Resources)))
        return false;
    if (std::strcmp(type, "XObject") == 0)
        return pdf_name_eq(ctx, pdf_dict_get(ctx, value, PDF_NAME(Subtype)), PDF_NAME(Form));
    if (std::strcmp(type, "Pattern") == 0)
        return pdf_dict_get_int(ctx, value, PDF_NAME(PatternType)) == 1;
    if (std::strcmp(type, "Font") == 0)
        return pdf_name_eq(ctx, pdf_dict_get(ctx, value, PDF_NAME(Subtype)), PDF_NAME(Type3));
    return false;
}

}  // namespace

bool PruneUnusedResources(const ResourceHolder& holder, const UsedResources& used) {
    pdf_obj* resources = HolderResources(holder);
    if (!resources)
        return false;
    fz_context* ctx = Ctx();

    // The names a borrowing resource draws with need not be in used, so a single borrower keeps
    // everything.
    for (const auto& [type, names] : used) {
        pdf_obj* typeDict = pdf_dict_gets(ctx, resources, type.c_str());
        for (const std::string& name : names)
            if (BorrowsResources(ctx, type.c_str(), pdf_dict_gets(ctx, typeDict, name.c_str())))
                return true;
    }

    pdf_obj* pruned = nullptr;
    const bool ok = TryMu(ctx, [&] {
        pruned = pdf_new_dict(ctx, holder.doc, 8);
        for (int i = 0, n = pdf_dict_len(ctx, resources); i < n; ++i) {
            pdf_obj* key = pdf_dict_get_key(ctx, resources, i);
            pdf_obj* value = pdf_dict_get_val(ctx, resources, i);
            if (!pdf_is_dict(ctx, value)) {
                pdf_dict_put(ctx, pruned, key, value);  // ProcSet and the like
                continue;
            }
            const auto kept = used.find(std::string_view(pdf_to_name(ctx, key)));
            if (kept == used.end())
                continue;
            // A type dictionary may be shared as well, so the kept entries go into a new one
            // instead of the rest being deleted from value.
            pdf_obj* typeDict = pdf_dict_put_dict(ctx, pruned, key, static_cast<int>(kept->second.size()));
            for (const std::string& name : kept->second)
                if (pdf_obj* entry = pdf_dict_gets(ctx, value, name.c_str()))
                    pdf_dict_puts(ctx, typeDict, name.c_str(), entry);
        }
        // Written on the owner itself, so a page that inherited its resources now has its own
        // entry and its parent's stays as it was.
        pdf_dict_put(ctx, holder.owner, PDF_NAME(Resources), pruned);
    });
    // The holder has its own reference by now; this one is released after success and failure
    // alike.
    pdf_drop_obj(ctx, pruned);
    return ok;
}

}  // namespace pdsdk
