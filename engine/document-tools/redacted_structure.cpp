#include "document-tools/redacted_structure.h"

#include <cstring>
#include <unordered_set>

#include "pdf-extensions/outline_editor.h"

namespace doctools {

namespace {

// Structure trees and number trees are not deeper than this; a deeper chain leads in a circle.
constexpr int kMaxTreeDepth = 256;

class StructurePruner {
public:
    StructurePruner(fz_context* ctx, pdf_obj* annot) : ctx_(ctx), annot_(annot) {}

    // Removes the kids of node that refer to the annotation or were emptied by that; true when
    // node held such kids and holds nothing now. May throw.
    bool Prune(pdf_obj* node, int depth) {
        if (depth > kMaxTreeDepth || !Enter(node))
            return false;
        pdf_obj* kids = pdf_dict_get(ctx_, node, PDF_NAME(K));
        if (!pdf_is_array(ctx_, kids)) {
            if (!Goes(kids, depth))
                return false;
            pdf_dict_del(ctx_, node, PDF_NAME(K));
            return true;
        }
        bool removed = false;
        for (int i = pdf_array_len(ctx_, kids) - 1; i >= 0; --i) {
            if (Goes(pdf_array_get(ctx_, kids, i), depth)) {
                pdf_array_delete(ctx_, kids, i);
                removed = true;
            }
        }
        if (!removed || pdf_array_len(ctx_, kids) > 0)
            return false;
        pdf_dict_del(ctx_, node, PDF_NAME(K));
        return true;
    }

private:
    // Whether a kid leaves: a reference to the annotation, or an element left empty.
    bool Goes(pdf_obj* kid, int depth) {
        if (!pdf_is_dict(ctx_, kid))
            return false;  // a marked-content id
        const char* type = pdf_to_name(ctx_, pdf_dict_get(ctx_, kid, PDF_NAME(Type)));
        if (std::strcmp(type, "OBJR") == 0)
            return pdfext::SameObject(ctx_, pdf_dict_gets(ctx_, kid, "Obj"), annot_);
        if (std::strcmp(type, "MCR") == 0)
            return false;
        return Prune(kid, depth + 1);
    }

    // False for a node already entered (a tree leading in a circle).
    bool Enter(pdf_obj* node) {
        const int number = pdf_to_num(ctx_, node);
        return number <= 0 || entered_.insert(number).second;
    }

    fz_context* ctx_;
    pdf_obj* annot_;
    std::unordered_set<int> entered_;
};

// Removes the key's entry from a number tree. May throw.
void RemoveNumber(fz_context* ctx, pdf_obj* node, int key, int depth) {
    if (depth > kMaxTreeDepth || !pdf_is_dict(ctx, node))
        return;
    pdf_obj* nums = pdf_dict_get(ctx, node, PDF_NAME(Nums));
    for (int i = pdf_array_len(ctx, nums) - 2; i >= 0; i -= 2) {
        if (pdf_is_int(ctx, pdf_array_get(ctx, nums, i)) && pdf_to_int(ctx, pdf_array_get(ctx, nums, i)) == key) {
            pdf_array_delete(ctx, nums, i + 1);
            pdf_array_delete(ctx, nums, i);
        }
    }
    pdf_obj* kids = pdf_dict_get(ctx, node, PDF_NAME(Kids));
    for (int i = 0, n = pdf_array_len(ctx, kids); i < n; ++i)
        RemoveNumber(ctx, pdf_array_get(ctx, kids, i), key, depth + 1);
}

}  // namespace

void ForgetRedactedStructure(fz_context* ctx, pdf_document* doc, pdf_obj* annot) {
    pdf_obj* root = pdf_dict_getp(ctx, pdf_trailer(ctx, doc), "Root/StructTreeRoot");
    if (!pdf_is_dict(ctx, root))
        return;
    StructurePruner(ctx, annot).Prune(root, 0);
    if (pdf_obj* key = pdf_dict_get(ctx, annot, PDF_NAME(StructParent)); pdf_is_int(ctx, key))
        RemoveNumber(ctx, pdf_dict_gets(ctx, root, "ParentTree"), pdf_to_int(ctx, key), 0);
}

}  // namespace doctools
