// The annotations a render context draws after a page's layers.
#pragma once

#include <mupdf/fitz.h>

#include "sdk/render/render_device.h"

class CPDSDK_PageImpl;

namespace pdsdk {

// Draws the page's annotations under annotMatrix (page space to device pixels). The engine's
// own annotation list is not part of the engine yet, so the annotations and form widgets are
// drawn as MuPDF draws them; when the list exists, it draws them here instead.
bool DrawPageAnnotations(RenderDevice& device, CPDSDK_PageImpl* page, const fz_matrix& annotMatrix,
                         const RenderOptions& options);

}  // namespace pdsdk
