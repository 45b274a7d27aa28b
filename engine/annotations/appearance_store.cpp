/*
 * Builds and fills the form XObjects that show an annotation, and adds the resources their content
 * names. WriteAppearanceStream finds or makes the stream under /AP, sets its geometry and hands
 * the bytes to ReplaceStreamData. The two resource functions look a stream up again through
 * NormalAppearance, so they do nothing until one stands at /AP /N. RequestDocumentAppearance takes
 * the other way and leaves the drawing to MuPDF.
 */
#include "annotations/appearance_store.h"

#include "annotations/dict_access.h"
#include "core/mupdf_guard.h"

namespace pdsdk::annot {

namespace {

// The container that holds the stream: /AP, or /AP /name for a state.
pdf_obj* AppearanceContainer(pdf_obj* dict, const char* name, const char* state) {
    pdf_obj* ap = EnsureDict(dict, "AP");
    if (!state || !*state)
        return ap;
    return EnsureDict(ap, name);
}

pdf_obj* NewFormStream(pdf_document* doc) {
    // The objects are declared outside the guarded block so that the drops below run after a
    // failure too; both drops accept null.
    pdf_obj* stream = nullptr;
    fz_context* ctx = Ctx();
    fz_buffer* empty = nullptr;
    pdf_obj* form = nullptr;
    TryMu(ctx, [&] {
        empty = fz_new_buffer(ctx, 1);
        form = pdf_new_dict(ctx, doc, 4);
        pdf_dict_put(ctx, form, PDF_NAME(Type), PDF_NAME(XObject));
        pdf_dict_put(ctx, form, PDF_NAME(Subtype), PDF_NAME(Form));
        pdf_dict_put_int(ctx, form, PDF_NAME(FormType), 1);
        stream = pdf_add_stream(ctx, doc, empty, form, 0);
    });
    fz_drop_buffer(ctx, empty);
    pdf_drop_obj(ctx, form);
    return stream;  // a reference the caller drops
}

}  // namespace

void ReplaceStreamData(pdf_document* doc, pdf_obj* stream, const std::string& content) {
    fz_context* ctx = Ctx();
    fz_buffer* data = nullptr;
    const char* bytes = content.data();
    const size_t length = content.size();
    TryMu(ctx, [&] {
        data = fz_new_buffer_from_copied_data(ctx, reinterpret_cast<const unsigned char*>(bytes), length);
        pdf_update_stream(ctx, doc, stream, data, 0);
        // A reused stream may still name the filter of its former data, and a reader would then
        // try to decode these plain bytes.
        pdf_dict_del(ctx, stream, PDF_NAME(Filter));
        pdf_dict_del(ctx, stream, PDF_NAME(DecodeParms));
    });
    fz_drop_buffer(ctx, data);
}

namespace {

pdf_obj* EnsureResources(pdf_obj* stream, const char* key) {
    pdf_obj* resources = EnsureDict(stream, "Resources");
    return EnsureDict(resources, key);
}

}  // namespace

pdf_obj* WriteAppearanceStream(pdf_document* doc, pdf_obj* dict, const char* name, const Box& bbox,
                               const fz_matrix& matrix, const std::string& content, const char* state) {
    if (!doc || !dict || !name)
        return nullptr;
    pdf_obj* container = AppearanceContainer(dict, name, state);
    if (!container)
        return nullptr;
    // With name "N" and state "On" the stream is entry "On" of /AP /N; without a state it is entry
    // "N" of /AP itself.
    const char* key = state && *state ? state : name;
    pdf_obj* stream = Get(container, key);
    if (!IsStream(stream)) {
        pdf_obj* made = NewFormStream(doc);
        if (!made)
            return nullptr;
        // The container takes its own reference, so ours is dropped and the stream is read back as
        // a borrowed pointer.
        PutObject(container, key, made);
        pdf_drop_obj(Ctx(), made);
        stream = Get(container, key);
    }
    PutNumbers(stream, "Matrix", {matrix.a, matrix.b, matrix.c, matrix.d, matrix.e, matrix.f});
    PutNumbers(stream, "BBox", {bbox.left, bbox.bottom, bbox.right, bbox.top});
    ReplaceStreamData(doc, stream, content);
    return stream;
}

pdf_obj* NormalAppearance(pdf_obj* dict) {
    // An /N that holds one stream per state is a plain dictionary and gives null here.
    pdf_obj* normal = Get(Get(dict, "AP"), "N");
    return IsStream(normal) ? normal : nullptr;
}

void AddOpacityExtGState(pdf_obj* dict, float opacity) {
    pdf_obj* stream = NormalAppearance(dict);
    if (!stream)
        return;
    pdf_obj* resources = EnsureDict(stream, "Resources");
    fz_context* ctx = Ctx();
    TryMu(ctx, [&] {
        // A new dictionary replaces any /ExtGState already there, so a second call leaves one
        // state with the latest opacity.
        pdf_obj* states = pdf_dict_put_dict(ctx, resources, PDF_NAME(ExtGState), 1);
        pdf_obj* state = pdf_dict_puts_dict(ctx, states, kOpacityStateName, 4);
        pdf_dict_put(ctx, state, PDF_NAME(Type), PDF_NAME(ExtGState));
        // /CA governs stroking and /ca all other painting, so both are needed for one even
        // opacity.
        pdf_dict_put_real(ctx, state, PDF_NAME(CA), opacity);
        pdf_dict_put_real(ctx, state, PDF_NAME(ca), opacity);
        pdf_dict_puts_drop(ctx, state, "AIS", PDF_FALSE);
    });
}

void AddLabelFontResource(pdf_obj* dict) {
    pdf_obj* stream = NormalAppearance(dict);
    if (!stream)
        return;
    pdf_obj* fonts = EnsureResources(stream, "Font");
    if (IsDict(Get(fonts, kLabelFontName)))
        return;
    fz_context* ctx = Ctx();
    TryMu(ctx, [&] {
        pdf_obj* font = pdf_dict_puts_dict(ctx, fonts, kLabelFontName, 4);
        pdf_dict_put(ctx, font, PDF_NAME(Type), PDF_NAME(Font));
        pdf_dict_put(ctx, font, PDF_NAME(Subtype), PDF_NAME(Type1));
        // Helvetica is one of the standard PDF fonts, so no font program or widths are stored.
        pdf_dict_put_name(ctx, font, PDF_NAME(BaseFont), "Helvetica");
        pdf_dict_put(ctx, font, PDF_NAME(Encoding), PDF_NAME(WinAnsiEncoding));
    });
}

void RequestDocumentAppearance(fz_context* ctx, pdf_annot* annot) {
    pdf_obj* dict = pdf_annot_obj(ctx, annot);
    pdf_dict_put(ctx, dict, PDF_NAME(Subtype), pdf_dict_get(ctx, dict, PDF_NAME(Subtype)));
    pdf_annot_request_resynthesis(ctx, annot);
}

}  // namespace pdsdk::annot
