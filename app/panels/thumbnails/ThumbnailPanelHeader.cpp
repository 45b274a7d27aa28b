/*
 * Builds the button row and the page menu of the thumbnails header and keeps the buttons' enabled
 * state in step with the focused page. Clicks are not handled here: their command ids go on to the
 * view given through SetView. The menu and the buttons share ids, so a command such as Delete
 * arrives there the same way from both.
 */
#include "panels/thumbnails/ThumbnailPanelHeader.h"

#include "panels/thumbnails/ThumbnailsPanel.h"
#include "panels/thumbnails/ThumbnailCommandIds.h"
#include "base/resources/StringTable.h"
#include "ui/ThemeManager.h"
#include "ui/kit/PopupMenuEntry.h"
#include "ui/kit/PopupMenu.h"

using namespace thumbnail_commands;

namespace {

// Pictures of the thumbnails icon set.
constexpr NavPanelContainer::RowButton kButtons[] = {
    {kOptions, strings::kPanelOptions, 1, 0},         {kZoomIn, strings::kEnlargeThumbnails, 2, 3},
    {kZoomOut, strings::kReduceThumbnails, 4, 5},     {kRotateLeft, strings::kRotatePagesLeft, 6, 7},
    {kRotateRight, strings::kRotatePagesRight, 8, 9}, {kDeletePages, strings::kDeletePage, 10, 11},
};

}  // namespace

void FillThumbnailPageMenu(PopupMenu& menu) {
    PopupMenuEntry* insert = menu.AppendItem("Insert Page", 0);
    insert->AddSubItem("Blank Page", kInsertBlankPages);
    insert->AddSubItem("From PDF", kInsertFromFile);
    menu.AppendItem("Replace Page", kReplacePages);
    menu.AppendItem("Extract Page", kExtractPages);
    menu.AppendSeparator();
    menu.AppendItem("Delete Page", kDeletePages);
    menu.AppendItem("Rotate Page", kRotatePage);
    menu.AppendSeparator();
    menu.AppendItem("Enlarge Page Thumbnails", kZoomIn);
    menu.AppendItem("Reduce Page Thumbnails", kZoomOut);
}

ThumbnailPanelHeader::ThumbnailPanelHeader(const QString& title, QWidget* parent) : NavPanelContainer(title, parent) {
    ThemeManager& theme = *ThemeManager::GetInstance();
    MakeRow(kButtons, [&theme](int n) { return theme.GetThumbnailPanelIcon(n); });
}

void ThumbnailPanelHeader::EnableItemButtons(int enable) {
    // Sets the same three buttons as EnableRotateDelete but without regard to the page count, so
    // whichever of the two ran last decides their state.
    for (const int id : {kDeletePages, kRotateRight, kRotateLeft})
        Row()->SetEnabled(id, enable != 0);
    update();
}

void ThumbnailPanelHeader::EnableRotateDelete(int value, int pageCount) {
    const bool focused = value >= 0;
    Row()->SetEnabled(kRotateLeft, focused);
    Row()->SetEnabled(kRotateRight, focused);
    // With page 0 focused in a one-page document, both rotate buttons are enabled and Delete is
    // not; a value of -1 disables all three.
    Row()->SetEnabled(kDeletePages, focused && pageCount > 1);
    update();
}

void ThumbnailPanelHeader::OnCommand(int id) {
    // Until SetView has given a view, commands are dropped.
    if (view_)
        view_->OnCommand(id);
}

// The button id is ignored: whichever button asks gets the page menu.
void ThumbnailPanelHeader::FillButtonMenu(int, PopupMenu& menu) { FillThumbnailPageMenu(menu); }
