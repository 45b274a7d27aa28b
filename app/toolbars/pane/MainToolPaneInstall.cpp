/*
 * Creates the band as a child of the window and the pane inside it, and applies the empty
 * configuration before SetAligned lets the groups paint.
 */
#include "toolbars/pane/MainToolPaneInstall.h"

#include <QMainWindow>

MainToolPane* InstallToolPane(QMainWindow& window, AppHost* host, MainToolPane::Services services) {
    auto* band = new ToolPaneBand(&window);
    auto* pane = new MainToolPane(host, std::move(services), band);
    band->addWidget(pane);
    window.addToolBar(Qt::TopToolBarArea, band);
    pane->ApplyUiConfiguration({});
    pane->SetAligned(true);
    return pane;
}

ToolPaneBand* FindToolPaneBand(const QMainWindow& window) {
    return window.findChild<ToolPaneBand*>(QString(), Qt::FindDirectChildrenOnly);
}
