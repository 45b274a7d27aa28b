// The numbers that objects of a source document got in the target while pages are copied,
// indexed by source number and kept in MuPDF memory so that it lives inside guarded code.
#pragma once

#include <mupdf/fitz.h>

struct ObjectNumberMap {
    int* copies = nullptr;  // 0 where the source object has no copy
    int size = 0;
};

// A table for source numbers below size; may throw MuPDF errors.
void AllocateObjectNumberMap(fz_context* ctx, ObjectNumberMap& map, int size);
// The copy's number, or 0 when the source number has none.
int LookupCopy(const ObjectNumberMap& map, int source);
// Records or replaces the copy of source; numbers outside the table are not recorded.
void RecordCopy(ObjectNumberMap& map, int source, int copy);
void FreeObjectNumberMap(fz_context* ctx, ObjectNumberMap& map);
