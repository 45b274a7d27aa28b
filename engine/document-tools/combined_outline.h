// The outline of a combined document: one item per input leading to the input's first
// page, with each PDF input's own outline copied under it.
#pragma once

#include <mupdf/pdf.h>

#include <memory>
#include <vector>

#include "document-tools/combine_input.h"
#include "document-tools/document_tool_host.h"

namespace doctools {

// Adds the items to the combined document's outline, after any it has. False when the
// document has no catalog. An input whose file can no longer be read gets its item without
// children.
bool MergeOutlines(const DocumentToolHost& host, pdf_document* combined,
                   const std::vector<std::unique_ptr<CombineInputEntry>>& entries);

}  // namespace doctools
