// Taking the pages of a listed PDF into a file the run makes (combining, creating): whether
// the file allows it, and what the user is told when the combiner refuses it.
#pragma once

#include <QString>

namespace batch {

class RunFrame;

// False for a PDF that does not allow its pages into another document and was opened
// without its permission password. Any other file, and a PDF that does not open, is left
// to the combiner, which says why.
bool MayCopyPages(const RunFrame& run, int row);

// Why the combiner refused a file, from what IPDF_Combiner::AppendInput answered.
QString AppendRefusal(int appendResult);

}  // namespace batch
