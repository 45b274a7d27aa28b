/*
 * Builds the panel's button row and passes its commands to the attachment view. A button and its
 * menu item have separate ids that meet in OnCommand. The view is set after construction, and it
 * reports its selection back through EnableItemButtons.
 */
#include "panels/attachments/AttachmentPanelHeader.h"

#include "panels/attachments/AttachmentCommandIds.h"
#include "panels/attachments/AttachmentsPanel.h"
#include "base/resources/StringTable.h"
#include "ui/ThemeManager.h"
#include "ui/kit/PopupMenu.h"

using namespace attachment_commands;

namespace {

// Pictures of the attachments icon set.
constexpr NavPanelContainer::RowButton kButtons[] = {
    {kOptions, strings::kPanelOptions, 1, 0},
    {kAddButton, strings::kAddAttachmentFile, 2, 3},
    {kOpenButton, strings::kOpenAttachmentFile, 4, 5},
    {kDescribeButton, strings::kEditAttachmentDescription, 6, 7},
    {kSaveAsButton, strings::kAttachmentFileSaveAs, 8, 9},
    {kDeleteButton, strings::kDeleteAttachment, 10, 11},
};

// Options and Add are left out, so they stay usable with nothing selected.
constexpr int kItemButtons[] = {kOpenButton, kDescribeButton, kSaveAsButton, kDeleteButton};

}  // namespace

AttachmentPanelHeader::AttachmentPanelHeader(const QString& title, QWidget* parent) : NavPanelContainer(title, parent) {
    ThemeManager& theme = *ThemeManager::GetInstance();
    MakeRow(kButtons, [&theme](int n) { return theme.GetAttachmentPanelIcon(n); });
    // Nothing is selected at the start.
    EnableItemButtons(0);
}

void AttachmentPanelHeader::EnableItemButtons(int enable) {
    enabled_ = enable != 0;
    for (int id : kItemButtons)
        Row()->SetEnabled(id, enabled_);
    update();
}

// Commands are dropped while no view is set. Ids without a case, kOptions among them, do nothing
// here.
void AttachmentPanelHeader::OnCommand(int id) {
    if (!view_)
        return;
    switch (id) {
    case kAddButton:
    case kAddItem: view_->OnAddAttachment(); break;
    case kOpenButton:
    case kOpenItem: view_->OnOpenAttachment(); break;
    case kDescribeButton:
    case kDescribeItem: view_->OnEditDescription(); break;
    case kSaveAsButton:
    case kSaveAsItem: view_->OnSaveAttachmentAs(); break;
    case kDeleteButton:
    case kDeleteItem: view_->OnDeleteAttachment(); break;
    default: break;
    }
}

// The button's id is ignored, so any button that asks gets this same menu. The items do not depend
// on the selection here; the view's methods return when they need one and have none.
void AttachmentPanelHeader::FillButtonMenu(int, PopupMenu& menu) {
    menu.AppendItem("Open attachment", kOpenItem);
    menu.AppendItem("Add attachment", kAddItem);
    menu.AppendItem("Attachment save as", kSaveAsItem);
    menu.AppendItem("Delete attachment", kDeleteItem);
    menu.AppendSeparator();
    menu.AppendItem("Edit description", kDescribeItem);
}
