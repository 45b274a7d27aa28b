/*
 * Gathers the fonts reachable from a document's page tree. CollectAllFonts finds the root of the
 * tree through the trailer and the catalog, and Walk visits the nodes, handing each node's
 * resources to AddFontsOf and AddFormFontsOf. The object reads go through small guarded helpers,
 * so an object that cannot be read yields null or 0 and is passed over while the rest is still
 * collected. Fonts and nodes are told apart by the address of the resolved object.
 */
#include "pdf-extensions/font_collect.h"

#include <unordered_set>

namespace pdsdk {
namespace {

// Guarded reads of the object model: each answers null or 0 when MuPDF throws.
pdf_obj* Resolve(fz_context* ctx, pdf_obj* obj) {
    pdf_obj* out = nullptr;
    TryMu(ctx, [&] { out = pdf_resolve_indirect_chain(ctx, obj); });
    return out;
}

// The value is resolved here, so callers get the object itself and not a reference to it;
// DictValue leaves the reference in place, which AddFormFontsOf needs.
pdf_obj* Get(fz_context* ctx, pdf_obj* dict, pdf_obj* key) {
    pdf_obj* out = nullptr;
    TryMu(ctx, [&] { out = pdf_dict_get(ctx, dict, key); });
    return Resolve(ctx, out);
}

int DictLength(fz_context* ctx, pdf_obj* dict) {
    int n = 0;
    TryMu(ctx, [&] { n = pdf_is_dict(ctx, dict) ? pdf_dict_len(ctx, dict) : 0; });
    return n;
}

pdf_obj* DictValue(fz_context* ctx, pdf_obj* dict, int i) {
    pdf_obj* out = nullptr;
    TryMu(ctx, [&] { out = pdf_dict_get_val(ctx, dict, i); });
    return out;
}

int ArrayLength(fz_context* ctx, pdf_obj* array) {
    int n = 0;
    TryMu(ctx, [&] { n = pdf_is_array(ctx, array) ? pdf_array_len(ctx, array) : 0; });
    return n;
}

pdf_obj* ArrayValue(fz_context* ctx, pdf_obj* array, int i) {
    pdf_obj* out = nullptr;
    TryMu(ctx, [&] { out = pdf_array_get(ctx, array, i); });
    return Resolve(ctx, out);
}

bool IsDict(fz_context* ctx, pdf_obj* obj) {
    int yes = 0;
    TryMu(ctx, [&] { yes = pdf_is_dict(ctx, obj); });
    return yes != 0;
}

bool IsIndirect(fz_context* ctx, pdf_obj* obj) {
    int yes = 0;
    TryMu(ctx, [&] { yes = pdf_is_indirect(ctx, obj); });
    return yes != 0;
}

// The stream test needs the reference, since MuPDF finds a stream by its object number; the
// subtype is read from the resolved dictionary.
bool IsFormStream(fz_context* ctx, pdf_obj* ref, pdf_obj* dict) {
    int yes = 0;
    TryMu(ctx, [&] {
        yes = pdf_is_stream(ctx, ref) && pdf_name_eq(ctx, pdf_dict_get(ctx, dict, PDF_NAME(Subtype)), PDF_NAME(Form));
    });
    return yes != 0;
}

class FontCollector {
public:
    explicit FontCollector(fz_context* ctx) : ctx_(ctx) {}

    void AddFontsOf(pdf_obj* resources) {
        pdf_obj* fonts = Get(ctx_, resources, PDF_NAME(Font));
        const int n = DictLength(ctx_, fonts);
        for (int i = 0; i < n; ++i) {
            pdf_obj* font = Resolve(ctx_, DictValue(ctx_, fonts, i));
            // A font shared by several pages resolves to one dictionary and is taken once, so
            // fonts_ keeps the order of first finds.
            if (!IsDict(ctx_, font) || !seen_.insert(font).second)
                continue;
            pdf_obj* kept = nullptr;
            TryMu(ctx_, [&] { kept = pdf_keep_obj(ctx_, font); });
            fonts_.emplace_back(kept);
        }
    }

    void AddFormFontsOf(pdf_obj* resources) {
        pdf_obj* xobjects = Get(ctx_, resources, PDF_NAME(XObject));
        const int n = DictLength(ctx_, xobjects);
        for (int i = 0; i < n; ++i) {
            pdf_obj* ref = DictValue(ctx_, xobjects, i);
            // A PDF stream is always an indirect object, so a direct entry cannot be a form.
            if (!IsIndirect(ctx_, ref))
                continue;
            pdf_obj* form = Resolve(ctx_, ref);
            // Only the form's own fonts are added, not those of forms inside it, so forms that
            // name each other cannot cause a loop.
            if (form && IsFormStream(ctx_, ref, form))
                AddFontsOf(Get(ctx_, form, PDF_NAME(Resources)));
        }
    }

    // Walks the page tree without recursion; a node reached twice (a broken tree with a
    // cycle or a shared kid) is visited once.
    void Walk(pdf_obj* root) {
        std::vector<pdf_obj*> pending{root};
        std::unordered_set<pdf_obj*> visited;
        while (!pending.empty()) {
            pdf_obj* node = pending.back();
            pending.pop_back();
            if (!IsDict(ctx_, node) || !visited.insert(node).second)
                continue;
            pdf_obj* resources = Get(ctx_, node, PDF_NAME(Resources));
            AddFontsOf(resources);
            AddFormFontsOf(resources);
            pdf_obj* kids = Get(ctx_, node, PDF_NAME(Kids));
            // The last kid is pushed first, as the stack gives back its latest entry: kids A, B, C
            // go in as C, B, A and are visited as A, B, C.
            for (int i = ArrayLength(ctx_, kids) - 1; i >= 0; --i)
                pending.push_back(ArrayValue(ctx_, kids, i));
        }
    }

    std::vector<PdfObjPtr> Take() { return std::move(fonts_); }

private:
    fz_context* ctx_;
    std::unordered_set<pdf_obj*> seen_;
    std::vector<PdfObjPtr> fonts_;
};

}  // namespace

std::vector<PdfObjPtr> CollectAllFonts(fz_context* ctx, pdf_document* doc) {
    if (!ctx || !doc)
        return {};
    pdf_obj* pages = nullptr;
    // pages holds the catalog for a moment, until the next line replaces it with the root of the
    // page tree.
    TryMu(ctx, [&] { pages = pdf_dict_get(ctx, pdf_trailer(ctx, doc), PDF_NAME(Root)); });
    pages = Get(ctx, Resolve(ctx, pages), PDF_NAME(Pages));
    if (!pages)
        return {};
    FontCollector collector(ctx);
    collector.Walk(pages);
    return collector.Take();
}

}  // namespace pdsdk
