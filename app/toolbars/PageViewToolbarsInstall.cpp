/*
 * Fills a record with the functions that make, place and serve the page view's tool bars, then
 * moves it into the host. Page views can so get their bars without naming the toolbar classes.
 */
#include "toolbars/PageViewToolbarsInstall.h"

#include "base/host/AppHostCore.h"
#include "toolbars/floating/FloatingViewToolbar.h"
#include "toolbars/floating/SelectionCommands.h"
#include "toolbars/strip/ViewToolStrip.h"

void InstallPageViewToolbars(AppHostCore& host) {
    PageViewToolbars toolbars;
    toolbars.makeToolStrip = [](PdfView& view, AppHost& viewHost) {
        return std::make_unique<ViewToolStrip>(view, viewHost);
    };
    toolbars.makeSelectionToolbar = [](QWidget* view, std::function<void(int)> run) -> QWidget* {
        auto* bar = new FloatingViewToolbar(view, std::move(run));
        // Sized here, because the bar's constructor only lays out its buttons.
        bar->resize(bar->GetIdealSize());
        return bar;
    };
    // The margin must be the bar's own kMargin, so that its visible box, not the widget's edge, is
    // placed beside the selection.
    toolbars.placeSelectionToolbar = [](const QRect& selection, QPoint pointer, QSize size, const QRect& bounds) {
        return FloatingViewToolbar::PlaceNear(selection, pointer, size, bounds, FloatingViewToolbar::kMargin);
    };
    toolbars.runSelectionCommand = [](AppHost& commandHost, PageViewItem* item, int command) {
        selection_command::Run(commandHost, item, command);
    };
    host.SetPageViewToolbars(std::move(toolbars));
}
