// Ways from a document's trailer to references to given objects, written as dictionary keys
// and array places, so that the same objects can be found again in a copy of the document
// whose objects were renumbered (the document read again from the file it was saved to).
#pragma once

#include <string>
#include <vector>

#include <mupdf/pdf.h>

namespace organizer {

// One step from a container to a value in it: a dictionary key, or an array place when the
// key is empty.
struct PathStep {
    std::string key;
    int index = -1;
};
using ReferencePath = std::vector<PathStep>;

// For each object number, the shortest way from the trailer to a reference to that object;
// empty when nothing reachable from the trailer refers to it.
std::vector<ReferencePath> FindReferencePaths(fz_context* ctx, pdf_document* doc, const std::vector<int>& numbers);

// The number of the object the path's last step refers to in doc; 0 when the path leads
// nowhere or does not end at a reference.
int FollowReferencePath(fz_context* ctx, pdf_document* doc, const ReferencePath& path);

}  // namespace organizer
