// The actions an annotation made from pasted XML may keep: those that move within the
// document, open a web or mail address, or open a PDF document (the program asks before
// it follows a link out of the document). Nothing else that could run comes in this way.
#pragma once

#include <mupdf/pdf.h>

namespace pdsdk::annot {

// Whether the action dictionary is one of those.
bool IsSafeAction(pdf_obj* action);

// Removes /A when its action is not safe, and every action of its /Next chain that is not
// (with what would follow it).
void KeepSafeActions(pdf_obj* dict);

}  // namespace pdsdk::annot
