// Reading and writing the destination of an outline item as a PDSDK_Destination.
#pragma once

#include <mupdf/pdf.h>

#include "IPDF_Bookmark.h"

// Fills dest from the item's /Dest (named destinations resolved) or its action's /D;
// leaves it unchanged when the item has neither. Fields the fit type does not use keep
// their values.
void ReadItemDestination(pdf_document* doc, pdf_obj* item, PDSDK_Destination* dest);

// Writes /Dest as an indirect array [page /Fit numbers...] and removes the item's action.
void WriteItemDestination(pdf_document* doc, pdf_obj* item, const PDSDK_Destination& dest);
