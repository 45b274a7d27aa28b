// Drawing one page at a resolution through the engine, the same way in every bench that
// compares it with MuPDF inside its process: the engine's render context on the page (content
// recorded into a display list, drawn in bands, then the annotations) into a white 24-bit
// bitmap.
#pragma once

class IPDF_Page;

namespace bench {

void EngineDrawPage(IPDF_Page& page, float dpi);

}  // namespace bench
