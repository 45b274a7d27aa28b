// The flattening pass: the normal appearance of each chosen annotation becomes a form
// XObject drawn at the annotation's place at the end of the page content, and the
// annotation leaves the page (a widget leaves the interactive form too, and a markup
// annotation takes its popup along). Annotations a reader does not show (hidden, no view,
// popups) stay as they are.
#include <charconv>
#include <string>
#include <string_view>
#include <vector>

#include "core/mupdf_guard.h"
#include "core/stream_load.h"
#include "document-tools/flattened_fields.h"
#include "document-tools/form_placement.h"
#include "document-tools/optimizer_passes.h"
#include "pdf-extensions/outline_editor.h"
#include "pdf-extensions/page_resources.h"

using namespace pdsdk;

namespace doctools {

namespace {

// Annotation flags of annotations a reader does not show.
constexpr int kHiddenFlag = 2;
constexpr int kNoViewFlag = 32;

bool IsChosen(fz_context* ctx, const PdfOptimizeOptions& options, pdf_obj* annot) {
    pdf_obj* subtype = pdf_dict_get(ctx, annot, PDF_NAME(Subtype));
    if (pdf_dict_get_int(ctx, annot, PDF_NAME(F)) & (kHiddenFlag | kNoViewFlag))
        return false;
    if (pdf_name_eq(ctx, subtype, PDF_NAME(Widget)))
        return options.flattenWidgets != 0;
    if (!options.flattenAnnotations)
        return false;
    static constexpr std::string_view kKeptTypes[] = {"Link", "Popup", "RichMedia", "Movie", "Sound", "Screen"};
    const std::string_view type = pdf_to_name(ctx, subtype);
    for (const std::string_view kept : kKeptTypes)
        if (type == kept)
            return false;
    return true;
}

// A new indirect Flate stream holding text. May throw MuPDF errors.
pdf_obj* AddContentStream(fz_context* ctx, pdf_document* doc, const char* text, size_t length) {
    fz_buffer* plain = nullptr;
    fz_buffer* packed = nullptr;
    pdf_obj* dict = nullptr;
    pdf_obj* stream = nullptr;
    fz_var(plain);
    fz_var(packed);
    fz_var(dict);
    fz_var(stream);
    fz_try(ctx) {
        plain = fz_new_buffer_from_copied_data(ctx, reinterpret_cast<const unsigned char*>(text), length);
        size_t packedLength = 0;
        unsigned char* deflated = fz_new_deflated_data_from_buffer(ctx, &packedLength, plain, FZ_DEFLATE_BEST);
        packed = fz_new_buffer_from_data(ctx, deflated, packedLength);
        dict = pdf_new_dict(ctx, doc, 2);
        pdf_dict_put(ctx, dict, PDF_NAME(Filter), PDF_NAME(FlateDecode));
        stream = pdf_add_stream(ctx, doc, packed, dict, 1);
    }
    fz_always(ctx) {
        pdf_drop_obj(ctx, dict);
        fz_drop_buffer(ctx, packed);
        fz_drop_buffer(ctx, plain);
    }
    fz_catch(ctx) { fz_rethrow(ctx); }
    return stream;
}

// The page's own resources with an XObject dictionary in them. A page that inherits its
// resources or shares them with another page gets a copy of them, so its content keeps
// finding what it uses and the other pages gain nothing. May throw.
pdf_obj* PageXObjects(fz_context* ctx, pdf_document* doc, pdf_obj* page) {
    pdf_obj* resources = pdsdk::OwnPageResources(ctx, doc, page);
    if (!resources)
        fz_throw(ctx, FZ_ERROR_GENERIC, "page resources could not be copied");
    pdf_obj* xobjects = pdf_dict_get(ctx, resources, PDF_NAME(XObject));
    if (!pdf_is_dict(ctx, xobjects))
        xobjects = pdf_dict_put_dict(ctx, resources, PDF_NAME(XObject), 4);
    return xobjects;
}

struct FormName {
    char text[16];
};

// Adds a copy of the annotation's normal appearance as a form XObject named in xobjects
// ("Fm" and the first free number from counter on); false when the annotation has no
// appearance stream or no area to draw it in. May throw MuPDF errors.
bool AddAppearanceForm(fz_context* ctx, pdf_document* doc, pdf_obj* annot, pdf_obj* xobjects, int& counter,
                       FormName& name, FormPlacement& placement) {
    pdf_obj* appearance = pdf_dict_get(ctx, pdf_dict_get(ctx, annot, PDF_NAME(AP)), PDF_NAME(N));
    if (!pdf_is_stream(ctx, appearance))
        return false;
    const fz_rect rect = pdf_dict_get_rect(ctx, annot, PDF_NAME(Rect));
    const fz_matrix matrix = pdf_dict_get_matrix(ctx, appearance, PDF_NAME(Matrix));
    pdf_obj* boxKey = pdf_dict_get(ctx, appearance, PDF_NAME(BBox)) ? PDF_NAME(BBox) : PDF_NAME(Rect);
    const fz_rect box = pdf_dict_get_rect(ctx, appearance, boxKey);
    if (!(box.x0 < box.x1) || !(box.y0 < box.y1))
        return false;
    const std::optional<FormPlacement> placed = ComputeFormPlacement(rect, box, matrix);
    if (!placed)
        return false;
    placement = *placed;

    fz_buffer* data = nullptr;
    pdf_obj* dict = nullptr;
    pdf_obj* form = nullptr;
    fz_var(data);
    fz_var(dict);
    fz_var(form);
    fz_try(ctx) {
        dict = pdf_copy_dict(ctx, appearance);
        pdf_dict_put(ctx, dict, PDF_NAME(Type), PDF_NAME(XObject));
        pdf_dict_put(ctx, dict, PDF_NAME(Subtype), PDF_NAME(Form));
        data = LoadStream(ctx, appearance, StreamData::kRaw);
        form = pdf_add_stream(ctx, doc, data, dict, 1);
        do
            fz_snprintf(name.text, sizeof name.text, "Fm%d", counter++);
        while (pdf_dict_gets(ctx, xobjects, name.text));
        pdf_dict_puts(ctx, xobjects, name.text, form);
    }
    fz_always(ctx) {
        pdf_drop_obj(ctx, form);
        pdf_drop_obj(ctx, dict);
        fz_drop_buffer(ctx, data);
    }
    fz_catch(ctx) { fz_rethrow(ctx); }
    return true;
}

void AppendFixed(std::string& out, float value) {
    char buffer[64];
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value), std::chars_format::fixed, 6);
    out.append(buffer, written.ec == std::errc() ? written.ptr : buffer);
    out += ' ';
}

// "q sx 0 0 sy tx ty cm /Name Do Q", written without the process locale.
void AppendDrawing(std::string& text, const FormPlacement& placement, const FormName& name) {
    text += "q ";
    AppendFixed(text, placement.sx);
    text += "0 0 ";
    AppendFixed(text, placement.sy);
    AppendFixed(text, placement.tx);
    AppendFixed(text, placement.ty);
    text += "cm /";
    text += name.text;
    text += " Do Q\n";
}

// The page content becomes [q, its former content, Q and the drawings]: the former content is
// kept as stored, and whatever graphics state it leaves behind does not reach the forms.
// closing is "Q\n" followed by drawings. False (and nothing changed) when Contents is
// neither missing, a stream nor an array. May throw MuPDF errors.
bool AppendToContent(fz_context* ctx, pdf_document* doc, pdf_obj* page, const std::string& drawings,
                     const std::string& closing) {
    static constexpr char kOpen[] = "q\n";
    pdf_obj* contents = pdf_dict_get(ctx, page, PDF_NAME(Contents));
    if (contents && !pdf_is_stream(ctx, contents) && !pdf_is_array(ctx, contents))
        return false;
    pdf_obj* array = pdf_new_array(ctx, doc, 3);
    fz_try(ctx) {
        if (contents) {
            pdf_array_push_drop(ctx, array, AddContentStream(ctx, doc, kOpen, sizeof kOpen - 1));
            if (pdf_is_stream(ctx, contents)) {
                pdf_array_push(ctx, array, contents);
            } else {
                for (int i = 0; i < pdf_array_len(ctx, contents); ++i)
                    pdf_array_push(ctx, array, pdf_array_get(ctx, contents, i));
            }
            pdf_array_push_drop(ctx, array, AddContentStream(ctx, doc, closing.data(), closing.size()));
        } else {
            pdf_array_push_drop(ctx, array, AddContentStream(ctx, doc, drawings.data(), drawings.size()));
        }
        pdf_dict_put(ctx, page, PDF_NAME(Contents), array);
    }
    fz_always(ctx) { pdf_drop_obj(ctx, array); }
    fz_catch(ctx) { fz_rethrow(ctx); }
    return true;
}

class FlattenPass {
public:
    explicit FlattenPass(const OptimizePass& pass) : pass_(pass), ctx_(Ctx()) {}

    int Run();

private:
    void FlattenPage(pdf_obj* page);
    // The Annots indexes of the flattened annotations and of the popups that belong to them.
    std::vector<int> IndexesToRemove(pdf_obj* annots, const std::vector<pdf_obj*>& flattened) const;

    const OptimizePass& pass_;
    fz_context* ctx_;
};

int FlattenPass::Run() {
    int pageCount = 0;
    TryMu(ctx_, [&] { pageCount = pdf_count_pages(ctx_, pass_.doc); });
    for (int i = 0; i < pageCount; ++i) {
        if (pass_.progress.Report(static_cast<int>(i * 100.0 / pageCount)))
            return kOptimizeStopped;
        if (!pass_.apply)
            continue;
        pdf_obj* page = nullptr;
        TryMu(ctx_, [&] { page = pdf_lookup_page_obj(ctx_, pass_.doc, i); });
        if (page)
            FlattenPage(page);
    }
    return kOptimizeDone;
}

void FlattenPass::FlattenPage(pdf_obj* page) {
    pdf_obj* annots = nullptr;
    int count = 0;
    TryMu(ctx_, [&] {
        annots = pdf_resolve_indirect(ctx_, pdf_dict_get(ctx_, page, PDF_NAME(Annots)));
        count = pdf_is_array(ctx_, annots) ? pdf_array_len(ctx_, annots) : 0;
    });
    std::vector<pdf_obj*> chosen;
    for (int i = 0; i < count; ++i) {
        pdf_obj* annot = nullptr;
        TryMu(ctx_, [&] {
            annot = pdf_resolve_indirect(ctx_, pdf_array_get(ctx_, annots, i));
            if (!pdf_is_dict(ctx_, annot) || !IsChosen(ctx_, pass_.options, annot))
                annot = nullptr;
        });
        if (annot)
            chosen.push_back(annot);
    }
    if (chosen.empty())
        return;

    pdf_obj* xobjects = nullptr;
    if (!TryMu(ctx_, [&] { xobjects = PageXObjects(ctx_, pass_.doc, page); }))
        return;
    std::string text;
    std::vector<pdf_obj*> flattened;
    int counter = 0;
    for (pdf_obj* annot : chosen) {
        FormName name{};
        FormPlacement placement{};
        bool added = false;
        TryMu(ctx_, [&] { added = AddAppearanceForm(ctx_, pass_.doc, annot, xobjects, counter, name, placement); });
        if (!added)
            continue;
        AppendDrawing(text, placement, name);
        flattened.push_back(annot);
    }
    if (text.empty())
        return;
    const std::string closing = "Q\n" + text;
    bool drawn = false;
    if (!TryMu(ctx_, [&] { drawn = AppendToContent(ctx_, pass_.doc, page, text, closing); }) || !drawn)
        return;

    const std::vector<int> removed = IndexesToRemove(annots, flattened);
    for (auto index = removed.rbegin(); index != removed.rend(); ++index)
        TryMu(ctx_, [&] { pdf_array_delete(ctx_, annots, *index); });
    for (pdf_obj* annot : flattened)
        TryMu(ctx_, [&] {
            if (pdf_name_eq(ctx_, pdf_dict_get(ctx_, annot, PDF_NAME(Subtype)), PDF_NAME(Widget)))
                RemoveWidgetFromFields(ctx_, pass_.doc, annot);
        });
}

std::vector<int> FlattenPass::IndexesToRemove(pdf_obj* annots, const std::vector<pdf_obj*>& flattened) const {
    std::vector<int> indexes;
    int count = 0;
    TryMu(ctx_, [&] { count = pdf_array_len(ctx_, annots); });
    for (int i = 0; i < count; ++i) {
        bool goes = false;
        for (pdf_obj* annot : flattened) {
            TryMu(ctx_, [&] {
                pdf_obj* entry = pdf_array_get(ctx_, annots, i);
                goes = pdfext::SameObject(ctx_, entry, annot) ||
                       pdfext::SameObject(ctx_, entry, pdf_dict_get(ctx_, annot, PDF_NAME(Popup))) ||
                       (pdf_name_eq(ctx_, pdf_dict_get(ctx_, entry, PDF_NAME(Subtype)), PDF_NAME(Popup)) &&
                        pdfext::SameObject(ctx_, pdf_dict_get(ctx_, entry, PDF_NAME(Parent)), annot));
            });
            if (goes)
                break;
        }
        if (goes)
            indexes.push_back(i);
    }
    return indexes;
}

}  // namespace

int FlattenAnnotations(const OptimizePass& pass) { return FlattenPass(pass).Run(); }

}  // namespace doctools
