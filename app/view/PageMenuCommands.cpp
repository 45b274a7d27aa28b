/*
 * Registers a pair of handlers for each zoom and layout id under the page menu origin: one carries
 * the command out, the other answers whether it is enabled and checked. Both look the page view up
 * again on every call, so they follow whichever view is current and cope with none.
 */
#include "view/PageMenuCommands.h"

#include "IPDF_Viewer.h"
#include "view/PdfView.h"

namespace {

// Zoom modes of the viewer.
struct ZoomModeCommand {
    int id;
    int mode;
};
constexpr ZoomModeCommand kZoomModes[] = {{33066, 2}, {33065, 3}, {33067, 4}, {33068, 5}};

struct LayoutCommand {
    int id;
    int layout;
    int columns;
};
constexpr LayoutCommand kLayouts[] = {{33055, 0, 1}, {33056, 1, 1}, {33057, 2, 2}, {33058, 3, 2}};

IPDF_Viewer* ViewerOf(PdfView* view) { return view ? view->Viewer() : nullptr; }

}  // namespace

void AddPageMenuStops(CommandRouter& router, std::function<PdfView*()> pageView) {
    for (const ZoomModeCommand& zoom : kZoomModes) {
        router.SetOriginStop(
            CommandOrigin::PageMenu, zoom.id,
            {[pageView, zoom](int) {
                 PdfView* view = pageView();
                 if (ViewerOf(view))
                     view->SetZoom(zoom.mode, 1.0);
                 return true;
             },
             [pageView, zoom](int) {
                 IPDF_Viewer* viewer = ViewerOf(pageView());
                 // The viewer test comes first, so GetZoomMode is not called on null and the item
                 // shows unchecked.
                 return CommandAnswer{viewer != nullptr, viewer && viewer->GetZoomMode() == zoom.mode, {}};
             }});
    }
    for (const LayoutCommand& layout : kLayouts) {
        router.SetOriginStop(CommandOrigin::PageMenu, layout.id,
                             {[pageView, layout](int) {
                                  PdfView* view = pageView();
                                  if (ViewerOf(view))
                                      view->SetDisplayMode(layout.layout, layout.columns);
                                  return true;
                              },
                              [pageView, layout](int) {
                                  IPDF_Viewer* viewer = ViewerOf(pageView());
                                  // No table entry has layout -1, so without a viewer nothing is
                                  // checked. The four layout values differ, so comparing them
                                  // without the columns is enough.
                                  int mode = -1;
                                  int columns = 0;
                                  if (viewer)
                                      viewer->GetPageLayout(&mode, &columns);
                                  return CommandAnswer{viewer != nullptr, mode == layout.layout, {}};
                              }});
    }
}
