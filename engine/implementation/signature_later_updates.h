// What the updates appended after a signed revision change.
#pragma once

#include <cstdint>

#include "mupdf/pdf.h"

namespace pdsdk {

// signedEnd: the file offset where the signed bytes end; each "startxref" after it ends one
// later update. Answers the PDSDK_SignatureLaterChange bits of what those updates change:
// every object they define again, the objects new ones are reached through, and the trailer's
// document information. Objects only the cross-reference needs count for nothing, and so does
// a new modification date in the document information, which every save stamps. 0 when no
// update follows; kLaterChangeOther when the updates cannot be told apart from the signed
// revision. MuPDF error discipline: may throw.
int32_t LaterUpdateChanges(fz_context* ctx, pdf_document* doc, int64_t signedEnd);

}  // namespace pdsdk
