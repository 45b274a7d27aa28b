// ThumbnailPanelHeader: the header of the Thumbnails panel: its title and the buttons Options
// (the page menu), Enlarge, Reduce, Rotate left, Rotate right and Delete page. Every command
// goes to the thumbnails view under it.
#pragma once

#include "panels/navpanel/NavPanelContainer.h"

class ThumbnailsPanel;

class ThumbnailPanelHeader : public NavPanelContainer {
    Q_OBJECT
public:
    ThumbnailPanelHeader(const QString& title, QWidget* parent);

    void SetView(ThumbnailsPanel* view) { view_ = view; }
    // Rotate and Delete act on the focused page: enabled with one (value not negative);
    // Delete stays disabled for a one-page document.
    void EnableRotateDelete(int value, int pageCount);
    void EnableItemButtons(int enable) override;

protected:
    void OnCommand(int id) override;
    void FillButtonMenu(int id, PopupMenu& menu) override;

private:
    ThumbnailsPanel* view_ = nullptr;
};

// The thumbnails' page menu, as the Options button and the view's context menu show it.
void FillThumbnailPageMenu(PopupMenu& menu);
