// AttachmentPanelHeader: the header of the Attachment panel: its title and the buttons Options
// (the item menu), Add, Open, Edit description, Save as and Delete. The four item buttons are
// enabled while an attachment is selected. Every command goes to the view under the header.
#pragma once

#include "panels/navpanel/NavPanelContainer.h"

class AttachmentsPanel;

class AttachmentPanelHeader : public NavPanelContainer {
    Q_OBJECT
public:
    AttachmentPanelHeader(const QString& title, QWidget* parent);

    void SetView(AttachmentsPanel* view) { view_ = view; }
    void EnableItemButtons(int enable) override;
    bool ItemButtonsEnabled() const { return enabled_; }
    // A button's or the Options menu's command, as a click sends it.
    void OnCommand(int id) override;

protected:
    void FillButtonMenu(int id, PopupMenu& menu) override;

private:
    AttachmentsPanel* view_ = nullptr;
    bool enabled_ = false;
};
