/*
 * Turns a press and release on a page into a sticky note. The press only arms pressed_; the
 * release does the work, so the note lands where the button comes up. CreateStyledAnnot makes the
 * annotation, the code here sets its look and corners, and FinishCreatedAnnot completes it before
 * the workspace's popups open it.
 */
#include "annotations/tools/NoteTool.h"

#include "IPDF_Annot.h"
#include "annotations/AnnotWorkspace.h"
#include "annotations/tools/AnnotCreation.h"
#include "annotations/tools/AnnotSettings.h"
#include "annotations/tools/ToolGestures.h"
#include "base/host/AppHost.h"
#include "view/PageViewCommandIds.h"
#include "view/PageViewItem.h"

namespace {

constexpr int kNoColor = -1;
constexpr int kSolidBorder = 1;
constexpr int kNoLineEnding = 0;

}  // namespace

NoteTool::NoteTool(AnnotWorkspace& workspace)
    : workspace_(workspace), colorPopup_(ToolPopupSlot::Kind::Color, kAnnotText, view_commands::kNote) {}

void NoteTool::Activate(int argument) {
    stay_ = argument;
    if (!host_)
        return;
    ClearToolSelection(*host_);
    colorPopup_.Attach(*host_);
}

void NoteTool::Deactivate(ToolInterface*) {
    pressed_ = 0;
    colorPopup_.Hide();
    if (host_)
        ClearToolSelection(*host_);
}

int NoteTool::OnLButtonDown(PageViewItem* item, uint32_t, IntPoint*) {
    if (!item || !item->GetDocument())
        return 0;
    pressed_ = 1;
    return 1;
}

int NoteTool::OnLButtonUp(PageViewItem* item, uint32_t, IntPoint* point) {
    const bool pressed = pressed_ != 0;
    // Cleared before the checks below can return, so IsBusy reports idle again even when no note
    // is made.
    pressed_ = 0;
    if (!pressed || !item || !point || !host_ || !item->GetDocument())
        return 1;
    // Leaving the tool clears the selection, so the new note is selected after.
    if (!stay_)
        ReturnToHandTool(*host_);
    IPDF_Annot* note = CreateStyledAnnot(*host_, item, kAnnotText, AnnotColorSource::Defaults);
    if (note) {
        const int picked = host_->GetAnnotKindValue(kAnnotText);
        // A value of -1 means no colour was picked and the Text entry's fill colour is used; any
        // other value wins, 0 included.
        const int color = picked != kNoColor ? picked : AnnotSettings::Entry(kAnnotText).fillColor;
        note->SetBorderWidth(1);
        note->SetBorderStyle(kSolidBorder);
        note->SetColor(color);
        note->SetInteriorColor(color);
        note->SetOpacity(kOpacity);
        note->SetStartLineEnding(kNoLineEnding);
        note->SetEndLineEnding(kNoLineEnding);
        const FloatPoint at = item->DeviceToPagePoint(*point);
        // Page y grows upwards, so a click at (100, 500) gives the corners (100, 480) and (120,
        // 500).
        FloatPoint corners[2] = {{at.x, at.y - kSide}, {at.x + kSide, at.y}};
        FloatPoint* points[2] = {&corners[0], &corners[1]};
        note->SetPoints(points, 2, 0);
        FinishCreatedAnnot(*host_, item, note);
    }
    if (note)
        workspace_.Popups().OpenNote(item, note, *point);
    return 1;
}
