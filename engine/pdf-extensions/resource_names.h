// Names of the resources the content writer creates: "RW", the first letter of the
// resource type, and a number. Names the writer reuses that begin with a legacy prefix are
// given the project's own prefix.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

namespace pdsdk {

// Per resource type, the prefix and next counter of a holder's fast naming (used once a page
// or form holds more than kLargeHolderObjects objects).
struct ResourceNameSlot {
    std::string prefix;
    int next = 1;
};
using ResourceNameCache = std::map<std::string, ResourceNameSlot, std::less<>>;

// Holders with more objects than this skip the search for reusable resources and take new
// names from their cache.
inline constexpr int kLargeHolderObjects = 4096;

// The first free name "RW<letter><n>", n = 1, 2, ..., among the keys of typeDict.
std::string ProbeResourceName(pdf_obj* typeDict, std::string_view type);

// A new name from the holder's cache. A type seen for the first time gets the prefix
// "RW<letter><n>" with the smallest n, from 0, that no key of typeDict contains; that prefix
// is the name, and later names append 1, 2, ... to it without looking at the dictionary.
std::string AllocateResourceName(ResourceNameCache& cache, pdf_obj* typeDict, std::string_view type);

// The key a reused resource is known by from now on: a key beginning with "FX" or "FAAA..."
// gets the project's prefix ("FXE1" -> "VKTE1", "FAAAA2" -> "VKTFT2"); other keys are kept.
std::string RewrittenResourceKey(std::string_view key);

// Makes the reused entry under key available under its rewritten key as well and answers the
// name to write. The old key stays, because other content streams may still name it; when the
// rewritten key already names something else, the old key is answered unchanged.
std::string AdoptResourceKey(pdf_obj* typeDict, const std::string& key);

}  // namespace pdsdk
