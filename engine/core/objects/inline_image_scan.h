// Finding the inline images of a content stream with their dictionaries and data as
// stored, which MuPDF's interpreter does not hand on (it gives only the decoded image).
#pragma once

#include <mupdf/pdf.h>

#include <vector>

#include "core/objects/mu_ref.h"

namespace pdsdk {

struct InlineImageSource {
    PdfRef dict;     // full key and value names (see PdfImage::FromInline)
    BufferRef data;  // the bytes between ID and EI, still encoded
    int width = 0;
    int height = 0;
};

// The inline images of the content (a stream or an array of streams), in content order.
// Images MuPDF cannot read are left out, as its interpreter leaves them out.
std::vector<InlineImageSource> ScanInlineImages(pdf_document* doc, pdf_obj* contents, pdf_obj* resources);

// A copy of an inline image dictionary with the abbreviated keys and names written in
// full (W -> Width, /RGB -> /DeviceRGB, /Fl -> /FlateDecode...); "Length" is left out.
pdf_obj* ExpandInlineDict(fz_context* ctx, pdf_document* doc, pdf_obj* dict);

}  // namespace pdsdk
