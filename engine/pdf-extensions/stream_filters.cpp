/*
 * Changes filter entries in the document's memory so that a full rewrite has nothing to take off
 * them. ForEachStreamObject hands over one stream at a time; MakeWritable decides whether its
 * lists need work, builds the new ones with Entries and, for a leading hex filter, swaps the data
 * for what HexDecoded returns. The helpers let MuPDF errors through, and the walk ends the work on
 * that one stream when they do.
 */
#include "pdf-extensions/stream_filters.h"

#include "pdf-extensions/stream_objects.h"
#include "core/mupdf_guard.h"

using pdsdk::TryMu;

namespace pdfext {

namespace {

bool IsHexFilter(fz_context* ctx, pdf_obj* filter) {
    return pdf_name_eq(ctx, filter, PDF_NAME(ASCIIHexDecode)) || pdf_name_eq(ctx, filter, PDF_NAME(AHx));
}

// The entries from..to - 1 of list (null where list is shorter) as a new array; null where
// every one of them is null or there are none. May throw.
pdf_obj* Entries(fz_context* ctx, pdf_document* doc, pdf_obj* list, int from, int to) {
    pdf_obj* entries = pdf_new_array(ctx, doc, to - from);
    bool any = false;
    fz_try(ctx) {
        for (int i = from; i < to; ++i) {
            // pdf_array_get gives null past the end of the list, so DecodeParms [A] beside three
            // filters becomes [A null null].
            pdf_obj* entry = pdf_array_get(ctx, list, i);
            any = any || (entry && !pdf_is_null(ctx, entry));
            pdf_array_push(ctx, entries, entry ? entry : PDF_NULL);
        }
    }
    fz_catch(ctx) {
        pdf_drop_obj(ctx, entries);
        fz_rethrow(ctx);
    }
    if (any)
        return entries;
    pdf_drop_obj(ctx, entries);
    return nullptr;
}

// The stream's data with its hex decoded and every other filter left on it. May throw.
fz_buffer* HexDecoded(fz_context* ctx, pdf_document* doc, int num) {
    fz_stream* raw = pdf_open_raw_stream_number(ctx, doc, num);
    fz_stream* hex = nullptr;
    fz_buffer* data = nullptr;
    // hex is set inside fz_try and read in fz_always; without fz_var its value could be lost when
    // an error jumps out.
    fz_var(hex);
    fz_try(ctx) {
        hex = fz_open_ahxd(ctx, raw);
        data = fz_read_all(ctx, hex, 0);
    }
    fz_always(ctx) {
        fz_drop_stream(ctx, hex);
        fz_drop_stream(ctx, raw);
    }
    fz_catch(ctx) { fz_rethrow(ctx); }
    return data;
}

// A null value stands for a list with nothing left: filters [AHx] leave no entries from 1 on, so
// Filter is removed.
void PutOrDelete(fz_context* ctx, pdf_obj* dict, pdf_obj* key, pdf_obj* value) {
    if (value)
        pdf_dict_put(ctx, dict, key, value);
    else
        pdf_dict_del(ctx, dict, key);
}

void MakeWritable(fz_context* ctx, pdf_document* doc, int num, pdf_obj* stream) {
    pdf_obj* filters = pdf_dict_get(ctx, stream, PDF_NAME(Filter));
    if (!pdf_is_array(ctx, filters))
        return;
    const int count = pdf_array_len(ctx, filters);
    pdf_obj* parms = pdf_dict_get(ctx, stream, PDF_NAME(DecodeParms));
    // A missing or single-dictionary DecodeParms counts as fitting; two entries beside three
    // filters do not.
    const bool parmsFit = !pdf_is_array(ctx, parms) || pdf_array_len(ctx, parms) == count;
    const bool hexFirst = count > 0 && IsHexFilter(ctx, pdf_array_get(ctx, filters, 0));
    if (parmsFit && !hexFirst)
        return;
    // The arrays themselves may be shared with other streams: new ones take their place.
    const int first = hexFirst ? 1 : 0;
    pdf_obj* keptFilters = nullptr;
    pdf_obj* keptParms = nullptr;
    pdf_obj* ref = nullptr;
    fz_buffer* decoded = nullptr;
    fz_var(keptFilters);
    fz_var(keptParms);
    fz_var(ref);
    fz_var(decoded);
    fz_try(ctx) {
        if (pdf_is_array(ctx, parms))
            keptParms = Entries(ctx, doc, parms, first, count);
        if (hexFirst) {
            keptFilters = Entries(ctx, doc, filters, first, count);
            decoded = HexDecoded(ctx, doc, num);
            ref = pdf_new_indirect(ctx, doc, num, 0);
            // The 1 says the data is still encoded by the remaining filters, so MuPDF leaves
            // Filter and DecodeParms to the lines below. Decoding comes first: if it throws, the
            // stream's data and dictionary are still untouched.
            pdf_update_stream(ctx, doc, ref, decoded, 1);
            PutOrDelete(ctx, stream, PDF_NAME(Filter), keptFilters);
        }
        if (pdf_is_array(ctx, parms))
            PutOrDelete(ctx, stream, PDF_NAME(DecodeParms), keptParms);
    }
    fz_always(ctx) {
        fz_drop_buffer(ctx, decoded);
        pdf_drop_obj(ctx, ref);
        pdf_drop_obj(ctx, keptParms);
        pdf_drop_obj(ctx, keptFilters);
    }
    fz_catch(ctx) { fz_rethrow(ctx); }
}

}  // namespace

void MakeFilterListsWritable(fz_context* ctx, pdf_document* doc) {
    ForEachStreamObject(ctx, doc, [&](int num, pdf_obj* stream) { MakeWritable(ctx, doc, num, stream); });
}

}  // namespace pdfext
