// EditParagraphTool: the right button's menus. On an image or path its object menu; on
// marked content the marked menu (Delete); on the current paragraph or away from every
// paragraph the text menu; on another paragraph the marked menu again.
#include <QMenu>

#include "IPDF_Page.h"
#include "IPDF_PageObject.h"
#include "IPDF_Paragraph.h"
#include "base/host/DocumentInterface.h"
#include "editing/EditParagraphTool.h"
#include "editing/ObjectMenu.h"
#include "view/PdfView.h"
#include "view/PageViewItem.h"
#include "view/ViewHost.h"

namespace {

bool IsEditableObject(IPDF_PageObject* object) { return object && (object->AsImageObject() || object->AsPathObject()); }

}  // namespace

// The order of the tests decides. While this page has marks, only they offer a menu, and a click
// away from them gives None. Otherwise an editable object wins over a paragraph at the same point,
// the reverse of ToggleMark(). The item must not be null.
EditParagraphTool::MenuKind EditParagraphTool::MenuAt(PageViewItem* item, IntPoint point) {
    if (marked_.item == item && !marked_.Empty())
        return OnMarked(item, point) ? MenuKind::Marked : MenuKind::None;
    IPDF_Page* page = item->GetPage();
    if (page && IsEditableObject(page->GetObjectAtPoint(item->DeviceToPagePoint(point))))
        return MenuKind::Object;
    IPDF_Paragraph* paragraph = ParagraphAt(item, point);
    // The Marked menu can therefore open with nothing marked; RunTextCommand() then sends its
    // Delete to the text selection.
    return !paragraph || paragraph == state_.paragraph ? MenuKind::Text : MenuKind::Marked;
}

// Returns 0 only when there is no view to show a menu in; a click that opens no menu, or a menu
// closed without a choice, still counts as handled.
int EditParagraphTool::OnRButtonUp(PageViewItem* item, uint32_t, IntPoint* point) {
    ViewHost* view = item && point ? item->GetViewHost() : nullptr;
    if (!view)
        return 0;
    const MenuKind kind = MenuAt(item, *point);
    if (kind == MenuKind::None)
        return 1;
    QMenu menu(view->GetView());
    if (kind == MenuKind::Object) {
        IPDF_PageObject* object = item->GetPage()->GetObjectAtPoint(item->DeviceToPagePoint(*point));
        // Focus and marks are given up before the pick, so the chosen command has the picked
        // object as its one target.
        DropParagraphFocus();
        ClearMarks();
        if (object->GetUserData() == 0)
            object->SetUserData(item->NewRandomValue());
        PickObject(item, object->GetUserData());
        object_menu::Fill(menu, object->AsImageObject() != nullptr);
    } else if (kind == MenuKind::Marked) {
        object_menu::FillMarked(menu);
    } else {
        object_menu::FillText(menu, state_.HasSelection(), allSelected_);
    }
    // A copy, so that nothing TrackPopupMenu() writes can reach the caller's point.
    IntPoint at = *point;
    const int chosen = view->TrackPopupMenu(&menu, &at);
    // The menu ran its own event loop: everything is found again by its id.
    if (chosen == 0)
        return 1;
    if (kind == MenuKind::Object) {
        // The object may have gone while the menu was open; its id is then no longer found and the
        // command is dropped.
        if (PickedObject())
            RunObjectCommand(chosen);
    } else {
        RunTextCommand(item, chosen);
    }
    Repaint();
    return 1;
}

bool EditParagraphTool::RunTextCommand(PageViewItem* item, int command) {
    DocumentInterface* document = item ? item->GetDocument() : nullptr;
    switch (command) {
    case object_menu::kMarkedDelete:
        // Marked content takes precedence over a text selection.
        if (!marked_.Empty())
            return DeleteMarked();
        return DeleteSelection(document) != 0;
    case object_menu::kTextCut: return Cut(item) != 0;
    case object_menu::kTextCopy: return Copy(item) != 0;
    case object_menu::kTextPaste: return Paste(item) != 0;
    case object_menu::kTextDelete: return DeleteSelection(document) != 0;
    case object_menu::kTextSelectAll:
        // With a current paragraph the command goes to SelectAll(); without one the page's content
        // is marked, and MarkAll() sets allSelected_ itself.
        if (state_.paragraph) {
            allSelected_ = SelectAll(item) != 0;
            return allSelected_;
        }
        MarkAll(item);
        return !marked_.Empty();
    case object_menu::kTextDeselectAll:
        allSelected_ = false;
        if (state_.paragraph) {
            // Putting the caret back on the anchor leaves an empty range, which ends the selection
            // but keeps the paragraph current.
            state_.caret = state_.anchor;
            ShowCaret();
        }
        ClearMarks();
        Repaint();
        return true;
    default: return false;
    }
}
