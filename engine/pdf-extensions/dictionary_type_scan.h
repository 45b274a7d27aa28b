// The /Type of a dictionary that is still only bytes in the file, read without loading it.
//
// Loading an object makes every key, name and number of it into objects of its own; telling
// what kind of object it is needs only its /Type. The scan lexes the object where the
// cross-reference table places it and gives up at anything but a plain dictionary in the
// grammar MuPDF parses: then the object is to be loaded after all.
//
// Does not throw.
#pragma once

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <string_view>

namespace pdfext {

enum class ScannedType {
    kUnknown,  // not scanned, not a dictionary, or its /Type is missing or no name
    kPages,    // /Type /Pages
    kOther,    // /Type is another name
};

// What the dictionary of object num holds under /Type (the last one, as a parse keeps it),
// for an object of its own in the file that is not loaded yet. Unknown for anything else: an
// object loaded already (its loaded form answers faster), one held in an object stream, or
// one not where the table says.
ScannedType ScanDictionaryType(fz_context* ctx, pdf_document* doc, int num);

// The same for the dictionary text starts with, as an object stream holds it: no "num gen
// obj" before it. Reads no further than text ends.
ScannedType ScanDictionaryText(std::string_view text);

}  // namespace pdfext
