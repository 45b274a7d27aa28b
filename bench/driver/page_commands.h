// The commands of the engine's driver that read pages: drawing them and taking their text.
#pragma once

#include <string>
#include <vector>

namespace bench_cli {

// render [-r DPI] [-p PASSWORD] FILE: draws every page of FILE into a 24-bit bitmap at DPI
// (72 unless given), as `mutool draw` without an output does. 0 when every page was drawn.
int RenderCommand(const std::vector<std::string>& arguments);

// text FILE OUT: writes the text of every page of FILE to OUT as UTF-8, a form feed after
// each page. 0 when it was written.
int TextCommand(const std::vector<std::string>& arguments);

}  // namespace bench_cli
