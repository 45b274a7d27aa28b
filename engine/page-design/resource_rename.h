// Systematic resource names for a form XObject filled from another document's page: fonts
// T1_n, TT n, T3_n, T0_n, C0_n, C2_n; forms Fm n and images Im n; colour spaces CS n,
// graphics states GS n, patterns P n, shadings Sh n, property lists MC n. The content is read
// token by token, so a name is renamed wherever the operator using it stands, whatever
// white space or delimiter follows it.
#pragma once

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

namespace pdsdk {

// Renames the resources the form's content uses and rewrites the content to match. Names
// the content uses where no operator tells their kind (inside inline images) keep theirs.
// False when the form's content or resources cannot be read or written.
bool RenameFormResources(pdf_document* doc, pdf_obj* formStream);

}  // namespace pdsdk
