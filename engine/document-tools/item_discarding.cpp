// The discarding pass: document and page entries the user chose to give up. Each entry
// counts the stored length of the stream it holds (other values count nothing).
#include "core/mupdf_guard.h"
#include "document-tools/object_table.h"
#include "document-tools/optimizer_passes.h"

using namespace pdsdk;

namespace doctools {

namespace {

// Counts dict's key and, when applying, removes it. May throw MuPDF errors.
void DiscardEntry(fz_context* ctx, const OptimizePass& pass, pdf_obj* dict, const char* key) {
    if (!pdf_is_dict(ctx, dict))
        return;
    pass.saved += StoredStreamLength(ctx, pdf_dict_gets(ctx, dict, key));
    if (pass.apply)
        pdf_dict_dels(ctx, dict, key);
}

// The same for the key of every page dictionary. May throw MuPDF errors.
void DiscardPageEntries(fz_context* ctx, const OptimizePass& pass, const char* key) {
    const int count = pdf_count_pages(ctx, pass.doc);
    for (int i = 0; i < count; ++i)
        DiscardEntry(ctx, pass, pdf_lookup_page_obj(ctx, pass.doc, i), key);
}

void DiscardOutputIntents(fz_context* ctx, const OptimizePass& pass, pdf_obj* catalog) {
    pdf_obj* intents = pdf_dict_get(ctx, catalog, PDF_NAME(OutputIntents));
    if (pdf_is_array(ctx, intents))
        for (int i = 0; i < pdf_array_len(ctx, intents); ++i)
            pass.saved += StoredStreamLength(ctx, pdf_array_get(ctx, intents, i));
    if (pass.apply)
        pdf_dict_del(ctx, catalog, PDF_NAME(OutputIntents));
}

// The document information becomes a new, empty dictionary. The old one is not emptied in
// place: a damaged file may use the same object for something else as well (its page tree).
void DiscardMetadata(fz_context* ctx, const OptimizePass& pass, pdf_obj* catalog) {
    DiscardEntry(ctx, pass, catalog, "Metadata");
    pdf_obj* trailer = pdf_trailer(ctx, pass.doc);
    if (pass.apply && pdf_is_dict(ctx, pdf_dict_get(ctx, trailer, PDF_NAME(Info))))
        pdf_dict_put_drop(ctx, trailer, PDF_NAME(Info), pdf_add_new_dict(ctx, pass.doc, 0));
}

}  // namespace

int DiscardItems(const OptimizePass& pass) {
    fz_context* ctx = Ctx();
    const PdfOptimizeOptions& o = pass.options;
    pdf_obj* catalog = nullptr;
    TryMu(ctx, [&] {
        catalog = pdf_dict_get(ctx, pdf_trailer(ctx, pass.doc), PDF_NAME(Root));
        if (!pdf_is_dict(ctx, catalog))
            catalog = nullptr;
    });
    if (!catalog)
        return kOptimizeMissingArgument;
    // Each measure on its own: one that cannot be read leaves the others to run.
    const auto measure = [&](bool on, auto&& body) {
        if (on)
            TryMu(ctx, body);
    };
    pdf_obj* names = nullptr;
    TryMu(ctx, [&] { names = pdf_dict_get(ctx, catalog, PDF_NAME(Names)); });
    measure(o.discardJavaScript, [&] { DiscardEntry(ctx, pass, names, "JavaScript"); });
    measure(o.discardThumbnails, [&] { DiscardPageEntries(ctx, pass, "Thumb"); });
    measure(o.discardOutputIntents, [&] { DiscardOutputIntents(ctx, pass, catalog); });
    measure(o.discardOutlines, [&] {
        DiscardEntry(ctx, pass, catalog, "Outlines");
        if (pass.apply)
            pdf_dict_del(ctx, catalog, PDF_NAME(PageMode));
    });
    measure(o.discardEmbeddedFiles, [&] { DiscardEntry(ctx, pass, names, "EmbeddedFiles"); });
    measure(o.discardPieceInfo, [&] {
        DiscardEntry(ctx, pass, catalog, "PieceInfo");
        DiscardPageEntries(ctx, pass, "PieceInfo");
    });
    measure(o.discardMetadata, [&] { DiscardMetadata(ctx, pass, catalog); });
    measure(o.discardAcroForm, [&] { DiscardEntry(ctx, pass, catalog, "AcroForm"); });
    measure(o.discardXRef && pass.apply, [&] { pdf_dict_del(ctx, catalog, PDF_NAME(XRef)); });
    return kOptimizeDone;
}

}  // namespace doctools
