/*
 * Provides the widget a signature goes into, either one already on the page or a new one. An
 * existing widget is matched by its rectangle and then entered in the form by ListSignatureField;
 * AddSignatureWidget does that entry itself, after collecting the names in use to choose a free
 * one. Both ways share the helpers that create the form if needed and set its signature flags. The
 * helpers without a guard of their own may throw, so they run inside TryMu.
 */
#include "document-tools/signature_field.h"

#include <cmath>
#include <unordered_set>
#include <vector>

namespace pdsdk {

namespace {

// SigFlags: signatures exist, and the file is to be changed by appended updates only.
constexpr int kSignaturesExist = 1;
constexpr int kAppendOnly = 2;
// A field tree is never deeper than this in a real document; deeper nodes are not read.
constexpr int kMaxFieldDepth = 64;
// How far a side of an existing field may lie from the rectangle asked for and still be it.
constexpr float kSameSideTolerance = 0.5f;

// A node still to be read by FieldNames. The field is borrowed from the document; parentName is
// the full name of the nodes above it, empty at the top, where depth is 0.
struct FieldNode {
    pdf_obj* field;
    std::string parentName;
    int depth;
};

// The array's entries, as nodes below the parent, each read under MuPDF's guard.
void PushEntries(fz_context* ctx, pdf_obj* array, const std::string& parentName, int depth,
                 std::vector<FieldNode>& pending) {
    // Stays 0 when the length can't be read, so the loop is skipped. Each entry has its own guard,
    // so a broken one is left out without losing its siblings.
    int count = 0;
    TryMu(ctx, [&] { count = pdf_array_len(ctx, array); });
    // Pushed from last to first, because FieldNames pops from the back and so reads them in array
    // order.
    for (int i = count - 1; i >= 0; --i) {
        pdf_obj* entry = nullptr;
        if (TryMu(ctx, [&] { entry = pdf_array_get(ctx, array, i); }) && entry)
            pending.push_back({entry, parentName, depth});
    }
}

// MuPDF error discipline for the helpers below: they may throw.
pdf_obj* NewReference(fz_context* ctx, pdf_document* doc, pdf_obj* target) {
    return pdf_new_indirect(ctx, doc, pdf_to_num(ctx, target), 0);
}

// The interactive form, made as a new form is made: default resources with Helvetica as
// "Helv" and the default appearance string that names it.
pdf_obj* EnsureAcroForm(fz_context* ctx, pdf_document* doc) {
    // A form that exists is returned as it is, without adding default resources to it.
    pdf_obj* root = pdf_dict_get(ctx, pdf_trailer(ctx, doc), PDF_NAME(Root));
    pdf_obj* form = pdf_dict_get(ctx, root, PDF_NAME(AcroForm));
    if (pdf_is_dict(ctx, form))
        return form;
    form = pdf_add_new_dict(ctx, doc, 4);
    // The catalog takes over the reference, so form is only borrowed from here on and callers must
    // not drop it.
    pdf_dict_put_drop(ctx, root, PDF_NAME(AcroForm), form);
    pdf_obj* fonts = pdf_dict_put_dict(ctx, pdf_dict_put_dict(ctx, form, PDF_NAME(DR), 1), PDF_NAME(Font), 1);
    pdf_obj* helvetica = pdf_dict_puts_dict(ctx, fonts, "Helv", 4);
    pdf_dict_put(ctx, helvetica, PDF_NAME(Type), PDF_NAME(Font));
    pdf_dict_put(ctx, helvetica, PDF_NAME(Subtype), PDF_NAME(Type1));
    pdf_dict_put_name(ctx, helvetica, PDF_NAME(BaseFont), "Helvetica");
    pdf_dict_put(ctx, helvetica, PDF_NAME(Encoding), PDF_NAME(WinAnsiEncoding));
    pdf_dict_put_text_string(ctx, form, PDF_NAME(DA), "/Helv 0 Tf 0 g");
    return form;
}

// Whether the array holds the object itself or a reference to its number; entries that do
// not resolve match nothing.
bool ArrayContainsObject(fz_context* ctx, pdf_obj* array, pdf_obj* object) {
    // The number is 0 for a direct object. Such objects are compared by identity alone, otherwise
    // two unrelated ones would match as 0 == 0.
    const int number = pdf_to_num(ctx, object);
    pdf_obj* resolved = pdf_resolve_indirect(ctx, object);
    for (int i = 0; i < pdf_array_len(ctx, array); ++i) {
        pdf_obj* entry = pdf_array_get(ctx, array, i);
        if (!pdf_is_dict(ctx, entry))
            continue;
        if (pdf_resolve_indirect(ctx, entry) == resolved || (number > 0 && pdf_to_num(ctx, entry) == number))
            return true;
    }
    return false;
}

// A missing entry, or one that is not an array, is replaced by an empty array. The result is
// borrowed from dict.
pdf_obj* ArrayEntry(fz_context* ctx, pdf_obj* dict, pdf_obj* key) {
    pdf_obj* array = pdf_dict_get(ctx, dict, key);
    return pdf_is_array(ctx, array) ? array : pdf_dict_put_array(ctx, dict, key, 1);
}

bool SameRect(const fz_rect& a, const fz_rect& b) {
    return std::fabs(a.x0 - b.x0) <= kSameSideTolerance && std::fabs(a.y0 - b.y0) <= kSameSideTolerance &&
           std::fabs(a.x1 - b.x1) <= kSameSideTolerance && std::fabs(a.y1 - b.y1) <= kSameSideTolerance;
}

void MarkSignaturesExist(fz_context* ctx, pdf_obj* form) {
    // The flags are combined by OR so that bits already set survive: a missing entry reads as 0
    // and becomes 3, and 1 becomes 3 as well.
    pdf_dict_put_int(ctx, form, PDF_NAME(SigFlags),
                     pdf_dict_get_int(ctx, form, PDF_NAME(SigFlags)) | kSignaturesExist | kAppendOnly);
}

}  // namespace

PdfObjPtr FindUnsignedSignatureWidget(pdf_obj* pageDict, const fz_rect& rect) {
    fz_context* ctx = Ctx();
    pdf_obj* found = nullptr;
    TryMu(ctx, [&] {
        pdf_obj* annots = pdf_dict_get(ctx, pageDict, PDF_NAME(Annots));
        for (int i = 0; i < pdf_array_len(ctx, annots) && !found; ++i) {
            pdf_obj* widget = pdf_array_get(ctx, annots, i);
            // The keys are read from the widget alone, not from its parents, so a widget whose
            // type or name stands only on a field above it is passed over.
            if (!pdf_name_eq(ctx, pdf_dict_get(ctx, widget, PDF_NAME(Subtype)), PDF_NAME(Widget)) ||
                !pdf_name_eq(ctx, pdf_dict_get(ctx, widget, PDF_NAME(FT)), PDF_NAME(Sig)) ||
                !pdf_dict_get(ctx, widget, PDF_NAME(T)) || pdf_dict_get(ctx, widget, PDF_NAME(V)))
                continue;
            // pdf_to_rect puts the corners in order, so rect must have its smaller coordinates
            // first to match. A left side at 100.4 matches one at 100, but 100.6 does not. The
            // kept reference ends the loop and passes to the returned pointer.
            if (SameRect(pdf_to_rect(ctx, pdf_dict_get(ctx, widget, PDF_NAME(Rect))), rect))
                found = pdf_keep_obj(ctx, widget);
        }
    });
    return PdfObjPtr(found);
}

bool ListSignatureField(pdf_document* doc, pdf_obj* widget) {
    fz_context* ctx = Ctx();
    return TryMu(ctx, [&] {
        pdf_obj* form = EnsureAcroForm(ctx, doc);
        pdf_obj* fields = ArrayEntry(ctx, form, PDF_NAME(Fields));
        // A widget with a Parent is reached through that field's Kids; listing it here too would
        // put it in the tree twice.
        if (!pdf_dict_get(ctx, widget, PDF_NAME(Parent)) && !ArrayContainsObject(ctx, fields, widget))
            pdf_array_push(ctx, fields, widget);
        MarkSignaturesExist(ctx, form);
    });
}

// Walks the field tree depth first with its own stack instead of recursion. A node named "form"
// with a kid "sig" yields "form" and "form.sig"; a kid without a name adds nothing and passes its
// parent's name on. Nodes that can't be read are skipped together with their kids, so the set may
// be incomplete in a damaged file.
std::set<std::string> FieldNames(pdf_document* doc) {
    fz_context* ctx = Ctx();
    std::set<std::string> names;
    std::vector<FieldNode> pending;
    std::unordered_set<int> visited;
    pdf_obj* fields = nullptr;
    TryMu(ctx, [&] { fields = pdf_dict_getp(ctx, pdf_trailer(ctx, doc), "Root/AcroForm/Fields"); });
    PushEntries(ctx, fields, std::string(), 0, pending);
    while (!pending.empty()) {
        // A copy, because pop_back destroys the element and PushEntries may reallocate the vector.
        const FieldNode node = pending.back();
        pending.pop_back();
        int number = 0;
        bool isDict = false;
        const char* partial = nullptr;
        pdf_obj* kids = nullptr;
        if (!TryMu(ctx, [&] {
                number = pdf_to_num(ctx, node.field);
                isDict = pdf_is_dict(ctx, node.field);
                pdf_obj* t = pdf_dict_get(ctx, node.field, PDF_NAME(T));
                // Only the pointer leaves the guarded block; the std::string work is done outside
                // it, where no MuPDF error can jump over a destructor.
                partial = pdf_is_string(ctx, t) ? pdf_to_text_string(ctx, t) : nullptr;
                kids = pdf_dict_get(ctx, node.field, PDF_NAME(Kids));
            }))
            continue;
        // The visited numbers stop a tree that leads in a circle. Direct objects have no number to
        // record, so for them the depth limit is the only stop.
        if (!isDict || node.depth > kMaxFieldDepth || (number > 0 && !visited.insert(number).second))
            continue;
        std::string name = node.parentName;
        if (partial) {
            if (!name.empty())
                name += '.';
            name += partial;
            names.insert(name);
        }
        PushEntries(ctx, kids, name, node.depth + 1, pending);
    }
    return names;
}

// Ends because the set is finite. With "Signature_0" and "Signature_2" taken it returns
// "Signature_1", filling the gap.
std::string FirstFreeSignatureName(const std::set<std::string>& names) {
    for (int counter = 0;; ++counter) {
        std::string name = "Signature_" + std::to_string(counter);
        if (!names.count(name))
            return name;
    }
}

PdfObjPtr AddSignatureWidget(pdf_document* doc, pdf_obj* pageDict, const fz_rect& rect) {
    // Full names are the right ones to compare with, since the new field is at the top level,
    // where its own name is its full name.
    const std::string name = FirstFreeSignatureName(FieldNames(doc));
    fz_context* ctx = Ctx();
    pdf_obj* widget = nullptr;
    const bool ok = TryMu(ctx, [&] {
        widget = pdf_add_new_dict(ctx, doc, 10);
        pdf_dict_put(ctx, widget, PDF_NAME(Type), PDF_NAME(Annot));
        pdf_dict_put(ctx, widget, PDF_NAME(Subtype), PDF_NAME(Widget));
        pdf_dict_put(ctx, widget, PDF_NAME(FT), PDF_NAME(Sig));
        pdf_dict_put_dict(ctx, widget, PDF_NAME(MK), 0);
        pdf_dict_put_int(ctx, widget, PDF_NAME(F), PDF_ANNOT_IS_PRINT);
        pdf_dict_put_rect(ctx, widget, PDF_NAME(Rect), rect);
        pdf_dict_put_text_string(ctx, widget, PDF_NAME(T), name.c_str());
        // The page is referred to by its object number, so pageDict must be an indirect object.
        pdf_dict_put_drop(ctx, widget, PDF_NAME(P), NewReference(ctx, doc, pageDict));

        pdf_obj* form = EnsureAcroForm(ctx, doc);
        pdf_obj* fields = ArrayEntry(ctx, form, PDF_NAME(Fields));
        // Even a new widget can be listed already, when a dangling entry in Fields carries the
        // number it has just been given.
        if (!ArrayContainsObject(ctx, fields, widget))
            pdf_array_push(ctx, fields, widget);
        MarkSignaturesExist(ctx, form);
        // The page lists the widget last, so a failure in the form's part leaves the page's
        // annotations as they were.
        pdf_array_push(ctx, ArrayEntry(ctx, pageDict, PDF_NAME(Annots)), widget);
    });
    PdfObjPtr held(widget);
    return ok ? std::move(held) : nullptr;
}

}  // namespace pdsdk
