// The targets of links: destinations (explicit or named) read into a PDSDK_Destination and
// written as GoTo actions, web addresses (URI actions), files to open (Launch actions) and
// the highlighting mode.
#pragma once

#include <mupdf/pdf.h>

#include <string>

#include "IPDF_Bookmark.h"

namespace pdsdk::annot {

// The destination of /Dest, else of a GoTo action in /A; false when there is none. A
// GoToR destination names a page of another file and is no destination here.
bool ReadDestination(pdf_document* doc, pdf_obj* dict, PDSDK_Destination& dest);

// /A becomes a new GoTo action to [page reference /fit numbers...]; a /Dest the annotation
// had is removed, so the new target is the one read. False when the page does not exist.
bool WriteGoToAction(pdf_document* doc, pdf_obj* dict, const PDSDK_Destination& dest);
// /A becomes a GoTo action to the named destination (its name kept); false when the
// document has no destination of that name.
bool WriteNamedGoToAction(pdf_document* doc, pdf_obj* dict, const std::string& name);
void WriteUriAction(pdf_document* doc, pdf_obj* dict, const std::string& uri);
// A Launch action whose filespec dictionary holds the path (/F and /UF) and /NewWindow true.
void WriteLaunchAction(pdf_document* doc, pdf_obj* dict, const std::string& utf8Path);

// /H as N, I, O or P for modes 0 to 3; other modes change nothing.
void WriteHighlightMode(pdf_obj* dict, int mode);

}  // namespace pdsdk::annot
