#include "pdf-extensions/indirect_objects.h"

namespace pdsdk {

namespace {

// Deeper nesting than this is not walked: it only occurs in hostile files, and a walk that
// stops early leaves valid objects behind.
constexpr int kMaxDepth = 256;

struct Walk {
    fz_context* ctx;
    pdf_document* doc;
    bool dictionaries;
    pdf_mark_bits* visited;  // indirect objects that existed when the walk began
};

void Visit(const Walk& walk, pdf_obj* obj, int depth);

// A direct container element that must become indirect: the reference now to be stored in its
// place (owned by the caller), or null to leave it.
pdf_obj* IndirectFor(const Walk& walk, pdf_obj* element) {
    if (pdf_is_indirect(walk.ctx, element) || !pdf_is_dict(walk.ctx, element) || !walk.dictionaries)
        return nullptr;
    return pdf_add_object(walk.ctx, walk.doc, element);
}

void VisitArray(const Walk& walk, pdf_obj* array, int depth) {
    fz_context* ctx = walk.ctx;
    const int n = pdf_array_len(ctx, array);
    for (int i = 0; i < n; ++i) {
        pdf_obj* element = pdf_array_get(ctx, array, i);
        if (pdf_obj* ref = IndirectFor(walk, element)) {
            pdf_array_put_drop(ctx, array, i, ref);
            element = pdf_array_get(ctx, array, i);
        }
        Visit(walk, element, depth + 1);
    }
}

void VisitDict(const Walk& walk, pdf_obj* dict, int depth) {
    fz_context* ctx = walk.ctx;
    const int n = pdf_dict_len(ctx, dict);
    for (int i = 0; i < n; ++i) {
        pdf_obj* value = pdf_dict_get_val(ctx, dict, i);
        if (pdf_obj* ref = IndirectFor(walk, value)) {
            pdf_dict_put_drop(ctx, dict, pdf_dict_get_key(ctx, dict, i), ref);
            value = pdf_dict_get_val(ctx, dict, i);
        }
        Visit(walk, value, depth + 1);
    }
}

void Visit(const Walk& walk, pdf_obj* obj, int depth) {
    fz_context* ctx = walk.ctx;
    if (!obj || depth > kMaxDepth)
        return;
    if (pdf_is_indirect(ctx, obj)) {
        if (pdf_mark_bits_set(ctx, walk.visited, obj))
            return;
        // Streams are walked by their dictionary, which MuPDF hands out for the reference.
        pdf_obj* target = pdf_resolve_indirect(ctx, obj);
        if (target)
            Visit(walk, target, depth + 1);
        return;
    }
    if (pdf_is_array(ctx, obj))
        VisitArray(walk, obj, depth);
    else if (pdf_is_dict(ctx, obj))
        VisitDict(walk, obj, depth);
}

}  // namespace

void MakeObjectsIndirect(fz_context* ctx, pdf_document* doc, pdf_obj* root, bool dictionaries) {
    // Streams are indirect objects in MuPDF already, so only dictionaries can need a change.
    if (!root || !dictionaries)
        return;
    pdf_mark_bits* visited = pdf_new_mark_bits(ctx, doc);
    fz_try(ctx) { Visit(Walk{ctx, doc, dictionaries, visited}, root, 0); }
    fz_always(ctx) { pdf_drop_mark_bits(ctx, visited); }
    fz_catch(ctx) { fz_rethrow(ctx); }
}

}  // namespace pdsdk
