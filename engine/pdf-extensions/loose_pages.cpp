#include "pdf-extensions/loose_pages.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <tuple>
#include <vector>

#include "core/mupdf_guard.h"
#include "pdf-extensions/inherited_page_attributes.h"

using pdsdk::TryMu;

namespace pdfext {

namespace {

// Where an object stands in the file: its own offset, or its object stream's and its place in
// that stream.
struct FilePlace {
    int64_t offset = 0;
    int index = 0;
    int num = 0;

    bool operator<(const FilePlace& other) const {
        return std::tie(offset, index, num) < std::tie(other.offset, other.index, other.num);
    }
};

// The place of object num when it is a page object; nothing otherwise.
std::optional<FilePlace> PagePlace(fz_context* ctx, pdf_document* doc, int num) {
    FilePlace place;
    place.num = num;
    bool page = false;
    pdf_obj* object = nullptr;
    TryMu(ctx, [&] {
        const pdf_xref_entry* entry = pdf_get_xref_entry(ctx, doc, num);
        if (!entry || (entry->type != 'n' && entry->type != 'o'))
            return;
        if (entry->type == 'n') {
            place.offset = entry->ofs;
        } else {
            const pdf_xref_entry* stream = pdf_get_xref_entry(ctx, doc, static_cast<int>(entry->ofs));
            place.offset = stream ? stream->ofs : 0;
            place.index = entry->gen + 1;
        }
        object = pdf_load_object(ctx, doc, num);
        page = pdf_is_dict(ctx, object) && pdf_name_eq(ctx, pdf_dict_get(ctx, object, PDF_NAME(Type)), PDF_NAME(Page));
    });
    const pdsdk::PdfObjPtr loaded(object);
    if (!page)
        return std::nullopt;
    return place;
}

}  // namespace

int AdoptLoosePages(fz_context* ctx, pdf_document* doc) {
    int count = 0;
    if (!TryMu(ctx, [&] { count = pdf_xref_len(ctx, doc); }))
        return 0;
    std::vector<FilePlace> pages;
    for (int num = 1; num < count; ++num)
        if (const std::optional<FilePlace> place = PagePlace(ctx, doc, num))
            pages.push_back(*place);
    std::sort(pages.begin(), pages.end());
    if (pages.empty())
        return 0;

    // The pages go under the tree's root when it is a page-tree node, and under a new root
    // otherwise: a root that is a page itself would be its own parent. Whatever the root
    // listed before is no page the walk could show, and every page is found again here, so
    // the list starts empty and names each page once.
    pdf_obj* root = nullptr;
    pdf_obj* made = nullptr;
    pdf_obj* kids = nullptr;
    const bool rooted = TryMu(ctx, [&] {
        pdf_obj* catalog = pdf_dict_get(ctx, pdf_trailer(ctx, doc), PDF_NAME(Root));
        root = pdf_dict_get(ctx, catalog, PDF_NAME(Pages));
        if (!pdf_is_dict(ctx, catalog) || !pdf_is_dict(ctx, root))
            return;
        if (!pdf_is_indirect(ctx, root) ||
            !pdf_name_eq(ctx, pdf_dict_get(ctx, root, PDF_NAME(Type)), PDF_NAME(Pages))) {
            made = pdf_add_new_dict(ctx, doc, 3);
            pdf_dict_put(ctx, made, PDF_NAME(Type), PDF_NAME(Pages));
            pdf_dict_put(ctx, catalog, PDF_NAME(Pages), made);
            root = made;
        }
        kids = pdf_dict_put_array(ctx, root, PDF_NAME(Kids), static_cast<int>(pages.size()));
    });
    const pdsdk::PdfObjPtr newRoot(made);
    if (!rooted || !kids)
        return 0;
    int adopted = 0;
    for (const FilePlace& place : pages) {
        pdf_obj* page = nullptr;
        if (TryMu(ctx, [&] {
                page = pdf_new_indirect(ctx, doc, place.num, 0);
                // What a page took from the parent it had stays its own under the new one.
                if (pdf_objcmp(ctx, pdf_dict_get(ctx, page, PDF_NAME(Parent)), root) != 0)
                    MakeInheritedExplicit(ctx, page);
                pdf_dict_put(ctx, page, PDF_NAME(Parent), root);
                pdf_array_push(ctx, kids, page);
            }))
            ++adopted;
        const pdsdk::PdfObjPtr reference(page);
    }
    TryMu(ctx, [&] { pdf_dict_put_int(ctx, root, PDF_NAME(Count), adopted); });
    return adopted;
}

}  // namespace pdfext
