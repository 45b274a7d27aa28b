// The annotations a rendering draws after a page's content: the page's own annotation list,
// each annotation through its appearance stream.
#pragma once

#include <mupdf/fitz.h>

#include <optional>

#include "implementation/render/render_device.h"
#include "implementation/render/render_layers.h"

class PageImpl;
class AnnotImpl;
class AnnotListImpl;
class IPDF_DIBitmap;

namespace pdsdk {

// Draws the annotations of the page's list under annotMatrix (page space to device pixels):
// first every annotation that is no widget, then, with widgets set, the form widgets.
bool DrawPageAnnotations(RenderDevice& device, PageImpl* page, const fz_matrix& annotMatrix,
                         const RenderOptions& options, bool widgets = true);

// The same on a bitmap, for the list of the page.
void DrawAnnotationsOnBitmap(PageImpl* page, AnnotListImpl* list, IPDF_DIBitmap* bitmap, const fz_matrix& annotMatrix,
                             bool widgets);

// Draws one annotation's appearance of the mode; false when it has none to draw.
bool DrawAnnotation(RenderDevice& device, PageImpl* page, AnnotImpl* annot, int mode, const fz_matrix& annotMatrix,
                    const RenderOptions* options);

// One annotation's appearance of the mode as a layer drawn under annotMatrix (page space to
// device pixels), as the screen shows it; nullopt when it has none to draw.
std::optional<RenderLayer> AnnotationLayer(PageImpl* page, AnnotImpl* annot, int mode, const fz_matrix& annotMatrix);

}  // namespace pdsdk
