// MainWindow: the caption band on top of the frameless window. Its tab strip follows the
// document windows (the tab widget holding them shows no tabs of its own), and what the user
// does on the strip, the logo and the buttons goes through the frame's usual paths.
#include <QEvent>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>

#include "caption/CaptionBar.h"
#include "caption/CaptionMenus.h"
#include "caption/CaptionTabBar.h"
#include "caption/FramelessWindowEdges.h"
#include "frame/DocumentWindow.h"
#include "frame/MainWindow.h"
#include "document/PdfDocument.h"
#include "plugins/ui/PluginRunTexts.h"
#include "plugins/ui/TaskPluginRun.h"
#include "translate-compare/compare/ComparisonView.h"
#include "commands/MainWindowCommands.h"
#include "toolbars/pane/MainToolPane.h"
#include "ui/kit/PopupMenu.h"

void MainWindow::ConnectCaption() {
    new FramelessWindowEdges(this);
    caption_ = new CaptionBar(this);
    tabs_->tabBar()->hide();
    CaptionTabBar* strip = caption_->Tabs();
    connect(strip, &CaptionTabBar::TabActivated, this, &MainWindow::OnCaptionTabActivated);
    connect(strip, &CaptionTabBar::TabCloseRequested, this, [this](QWidget* window) {
        if (window == photoBook_)
            HidePhotoBook();
        else if (window == compareView_)
            CloseCompareView();
        else
            CloseTab(tabs_->indexOf(window));
    });
    connect(strip, &CaptionTabBar::TabMoved, this, &MainWindow::FollowCaptionTabOrder);
    connect(strip, &CaptionTabBar::NewTabRequested, this, &MainWindow::ShowNewDocumentMenu);
    connect(strip, &CaptionTabBar::TabContextMenuRequested, this, &MainWindow::ShowTabMenu);
    connect(caption_, &CaptionBar::HomeRequested, this, [this] { Dispatch(command_ids::kHomeButton); });
    connect(caption_, &CaptionBar::MainMenuRequested, this, &MainWindow::ShowMainMenu);
    PlaceCaption();
}

void MainWindow::PlaceCaption() {
    if (fullScreen_) {
        caption_->hide();
        setContentsMargins(0, 0, 0, 0);
        return;
    }
    const int band = isMaximized() ? 0 : FramelessWindowEdges::kBorder;
    setContentsMargins(band, band + CaptionBar::kHeight, band, band);
    caption_->setGeometry(band, band, width() - 2 * band, CaptionBar::kHeight);
    caption_->show();
    // The maximise button's glyph follows the window's state.
    caption_->update();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    PlaceCaption();
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // The floating tool groups show their shadows while the window is active.
    if (event->type() == QEvent::ActivationChange) {
        if (MainToolPane* pane = ToolPane())
            pane->FloatingGroups().SetShadowsEnabled(isActiveWindow());
    }
    if (event->type() == QEvent::WindowStateChange)
        PlaceCaption();
}

void MainWindow::OnCaptionTabActivated(QWidget* window) {
    if (window == photoBook_) {
        ShowPhotoBook();
        return;
    }
    if (window && window == compareView_) {
        ShowCompareView();
        return;
    }
    ShowHomePage(false);
    ActivateFrame(qobject_cast<DocumentWindow*>(window));
}

void MainWindow::FollowCaptionTabOrder(int from, int to) {
    CaptionTabBar* strip = caption_->Tabs();
    const bool standAlone =
        (photoBook_ && strip->ContainsWindow(photoBook_)) || (compareView_ && strip->ContainsWindow(compareView_));
    if (!standAlone) {
        tabs_->tabBar()->moveTab(from, to);
        return;
    }
    int place = 0;
    for (int index = 0; index < strip->Count(); ++index) {
        QWidget* window = strip->WindowAt(index);
        if (window == photoBook_ || window == compareView_)
            continue;
        const int at = tabs_->indexOf(window);
        if (at >= 0 && at != place)
            tabs_->tabBar()->moveTab(at, place);
        ++place;
    }
}

void MainWindow::DisableUnavailableEntries(PopupMenu& menu, CommandOrigin origin) {
    for (int i = 0; i < menu.Count(); ++i) {
        PopupMenuEntry* entry = menu.MenuItem(i);
        if (!router_->StateOf(entry->commandId, origin).enabled)
            menu.SetItemState(entry->commandId, PopupMenu::kGrayed);
    }
}

void MainWindow::ShowNewDocumentMenu(QPoint globalPosition) {
    PopupMenu menu(this);
    caption_menu::FillNewDocumentMenu(menu);
    DisableUnavailableEntries(menu, CommandOrigin::Main);
    const int chosen = menu.TrackPopup(0, globalPosition.x(), globalPosition.y());
    if (chosen != 0)
        Dispatch(chosen);
}

void MainWindow::ShowTabMenu(QWidget* window, QPoint globalPosition) {
    // The command acts on the tab the menu was opened on, which may close while it is open.
    const QPointer<DocumentWindow> frame = qobject_cast<DocumentWindow*>(window);
    PopupMenu menu(this);
    caption_menu::FillTabMenu(menu);
    DisableUnavailableEntries(menu, CommandOrigin::TabMenu);
    menu.AppendItem(plugin_run_texts::Text(plugin_run_texts::kRunPlugin), caption_menu::kRunPluginOnTab);
    const int chosen = menu.TrackPopup(0, globalPosition.x(), globalPosition.y());
    if (chosen == 0 || !frame)
        return;
    if (chosen == caption_menu::kRunPluginOnTab) {
        // The plugin works on the tab's file; a document never saved is asked to be saved first.
        const PdfDocument* document = frame->GetActiveDocument();
        ChooseAndRunTaskPlugin(this, document ? document->PathName() : QString());
        return;
    }
    OnCaptionTabActivated(frame);
    Dispatch(chosen, CommandOrigin::TabMenu);
}

void MainWindow::ShowMainMenu(QPoint globalPosition) {
    if (!mainMenu_)
        return;
    mainMenu_->popup(globalPosition - QPoint(mainMenu_->sizeHint().width() / 2, 0));
}
