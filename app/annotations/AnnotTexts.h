// The texts the annotation handlers show, through the language pack: the context menus by
// their command ids, the link dialog and the trust prompts by their dialog and control ids,
// each with the English text used when the pack has none.
#pragma once

#include <QString>

class QMenu;

namespace annot_texts {

// The annotation context menu (menu 362 "AnnotContext") and the link menu (menu 507
// "LinkAnnot"): their command ids.
enum AnnotMenuCommand : int {
    kCmdProperties = 32795,
    kCmdCopy = 32796,
    kCmdCut = 32797,
    kCmdPaste = 32798,
    kCmdOpenPopupNote = 32802,
    kCmdDelete = 32803,
    kCmdLinkDelete = 32945,
    kCmdLinkEdit = 32946,
};

// Dialog ids of the link dialog and the two trust prompts.
constexpr int kLinkDialogId = 503;
constexpr int kTrustLaunchFileDialogId = 508;
constexpr int kTrustWebSiteDialogId = 510;

// Fills the menu with the items of the annotation context menu, each carrying its command id,
// in the pack's words.
void FillAnnotContextMenu(QMenu& menu);
// The same for the link menu.
void FillLinkContextMenu(QMenu& menu);

// The text of a control of a dialog in the pack, else the English text.
QString DialogText(int dialogId, int controlId, const char* english);

// The trust prompts' messages, with the address or file and the button texts filled in.
QString TrustWebSiteMessage(const QString& address, const QString& yes, const QString& no);
QString TrustLaunchFileMessage(const QString& path, const QString& open);

}  // namespace annot_texts
