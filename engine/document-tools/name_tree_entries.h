// The entries of a name tree by their position in key order, for reading and removing them.
#pragma once

#include <mupdf/pdf.h>

#include <vector>

namespace doctools {

// One entry: the leaf's Names array and the position of the entry's key in it (its value
// follows). The arrays are borrowed from the document.
struct NameTreeEntry {
    pdf_obj* names;
    int keyIndex;
};

// The entries under root in key order. Each node is visited once, so a tree whose Kids lead
// back to a node ends. Never throws: a node that cannot be read adds nothing.
std::vector<NameTreeEntry> NameTreeEntries(fz_context* ctx, pdf_obj* root);

// The entry's value, resolved; null when it has none. May throw MuPDF errors.
pdf_obj* NameTreeValue(fz_context* ctx, const NameTreeEntry& entry);

// Removes the entry's key and value. Entries after it in the same leaf move up by one: remove
// from the last entry backwards. May throw MuPDF errors.
void RemoveNameTreeEntry(fz_context* ctx, const NameTreeEntry& entry);

}  // namespace doctools
