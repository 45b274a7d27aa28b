// Dropping the resources a holder's content no longer names, so that what was erased from
// the content does not stay reachable in the file.
#pragma once

#include "pdf-extensions/resource_registry.h"

namespace pdsdk {

// Gives the holder a resources dictionary of its own that keeps only the names in used (by
// type), so that other pages or forms sharing the former dictionary are not touched. Nothing
// changes when a used form, pattern or Type3 font has no resources of its own (it then draws
// with the holder's). Answers false when MuPDF fails.
bool PruneUnusedResources(const ResourceHolder& holder, const UsedResources& used);

}  // namespace pdsdk
