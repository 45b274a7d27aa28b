// Fill-and-sign objects: a hand signature's picture placed on a page inside three nested
// forms that carry the fill-and-sign data ("ADBE_FillSign"), the outermost of which is what
// the page draws and what IPDF_Page::GetFillSignObject finds.
#pragma once

#include <mupdf/pdf.h>

class DocumentFonts;
class PageFormObject;
class PageContentObjects;

namespace pdsdk {

// The number of the next "AssetID" ("NativeSignature" and the number): 1 for the first
// fill-and-sign object of the process, then one more each time.
int TakeFillSignAssetNumber();

// Copies the first image XObject drawn on the first page of source (with everything it
// refers to) into the page's document and appends to the page a form object showing it over
// width x height points from (x, y). The page's content stream is not written. Null, with
// the page unchanged, when the source page draws no image XObject or MuPDF fails.
PageFormObject* AddFillSignForms(PageContentObjects& page, pdf_document* source, DocumentFonts* sourceFonts, float x,
                                 float y, int width, int height);

}  // namespace pdsdk
