#include "pdf-extensions/page_resources.h"

#include <unordered_set>

#include "core/mupdf_guard.h"
#include "pdf-extensions/page_tree_walk.h"

namespace pdsdk {

namespace {

// The resources dictionaries of the pages other than one, and the type dictionaries in them
// that are objects of their own, by object number.
struct OtherPagesResources {
    std::unordered_set<int> dictionaries;
    bool complete = true;  // false when the walk stopped early: then any dictionary may be in use

    bool Uses(fz_context* ctx, pdf_obj* dict) const {
        const int number = pdf_is_indirect(ctx, dict) ? pdf_to_num(ctx, dict) : 0;
        return number > 0 && (!complete || dictionaries.count(number) > 0);
    }
};

OtherPagesResources ResourcesOfOtherPages(fz_context* ctx, pdf_document* doc, pdf_obj* ignoredPage) {
    OtherPagesResources found;
    // MuPDF error discipline: the visitor runs inside the walk's guard and may throw.
    found.complete = ForEachOtherPage(ctx, doc, ignoredPage, [&](pdf_obj* page) {
        pdf_obj* resources = pdf_dict_get_inheritable(ctx, page, PDF_NAME(Resources));
        if (pdf_is_indirect(ctx, resources))
            found.dictionaries.insert(pdf_to_num(ctx, resources));
        for (int i = 0, n = pdf_dict_len(ctx, resources); i < n; ++i)
            if (pdf_obj* typeDict = pdf_dict_get_val(ctx, resources, i); pdf_is_indirect(ctx, typeDict))
                found.dictionaries.insert(pdf_to_num(ctx, typeDict));
    });
    return found;
}

// Puts a shallow copy of source (an empty dictionary for none) under the page's "Resources".
// MuPDF error discipline: may throw.
pdf_obj* AttachCopy(fz_context* ctx, pdf_document* doc, pdf_obj* page, pdf_obj* source) {
    pdf_obj* copy = pdf_is_dict(ctx, source) ? pdf_copy_dict(ctx, source) : pdf_new_dict(ctx, doc, 4);
    pdf_dict_put_drop(ctx, page, PDF_NAME(Resources), copy);
    return pdf_dict_get(ctx, page, PDF_NAME(Resources));
}

// MuPDF error discipline: may throw.
pdf_obj* MakeOwn(fz_context* ctx, pdf_document* doc, pdf_obj* page, const OtherPagesResources& others) {
    pdf_obj* resources = pdf_dict_get(ctx, page, PDF_NAME(Resources));
    pdf_obj* source = nullptr;
    if (!pdf_is_dict(ctx, resources))
        source = pdf_dict_get_inheritable(ctx, page, PDF_NAME(Resources));
    else if (others.Uses(ctx, resources))
        source = resources;
    const bool copied = source || !pdf_is_dict(ctx, resources);
    if (copied)
        resources = AttachCopy(ctx, doc, page, source);
    // A shallow copy still holds the very type dictionaries written inside the one it copies:
    // a name added to one of them would reach every page of the original.
    for (int i = 0, n = pdf_dict_len(ctx, resources); i < n; ++i) {
        pdf_obj* typeDict = pdf_dict_get_val(ctx, resources, i);
        const bool sharedInside = copied && !pdf_is_indirect(ctx, typeDict);
        if (pdf_is_dict(ctx, typeDict) && (sharedInside || others.Uses(ctx, typeDict)))
            pdf_dict_put_drop(ctx, resources, pdf_dict_get_key(ctx, resources, i), pdf_copy_dict(ctx, typeDict));
    }
    return resources;
}

}  // namespace

pdf_obj* OwnPageResources(fz_context* ctx, pdf_document* doc, pdf_obj* page) {
    // The other pages' dictionaries are found once, before anything here may throw.
    const OtherPagesResources others = ResourcesOfOtherPages(ctx, doc, page);
    pdf_obj* resources = nullptr;
    return TryMu(ctx, [&] { resources = MakeOwn(ctx, doc, page, others); }) ? resources : nullptr;
}

}  // namespace pdsdk
