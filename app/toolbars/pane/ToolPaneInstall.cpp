/*
 * Docks a new band holding the pane at the window's top. The lookup searches direct children only,
 * so the band must stay the window's own child.
 */
#include "toolbars/pane/ToolPaneInstall.h"

#include <QMainWindow>

CVktEdt_ToolPane* InstallToolPane(QMainWindow& window, iVktEdt_AppHost* host, CVktEdt_ToolPane::Services services) {
    auto* band = new CVktEdt_Rebar(&window);
    auto* pane = new CVktEdt_ToolPane(host, std::move(services), band);
    band->addWidget(pane);
    window.addToolBar(Qt::TopToolBarArea, band);
    pane->ApplyUiConfiguration({});
    pane->SetAligned(true);
    return pane;
}

CVktEdt_Rebar* FindToolPaneBand(const QMainWindow& window) {
    return window.findChild<CVktEdt_Rebar*>(QString(), Qt::FindDirectChildrenOnly);
}
