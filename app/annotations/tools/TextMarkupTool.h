// MarkupTool: the text markup tools "Highlight", "Underline", "Squiggly", "StrikeOut"
// and "Caret", one class that differs only in its name and the annotation type it makes. The
// user drags over page text as with "SelectText", which the tool borrows for the selection
// itself; when the drag ends on selected text, each page with selected text gets one markup
// annotation with one quadrilateral per line of the selection, top to bottom (a Caret stands
// after the selection's last line). The annotations take the type's defaults, are one undo
// step together and become the selection; the tool stays current. While it is current, the
// annotations and text links under the pointer get their handlers first. Its colour popup
// hangs on its tool-strip button (the Caret's on the Highlight button) and sets the colour
// of the annotations it makes next.
#pragma once

#include "IPDF_Annot.h"
#include "annotations/popups/ToolPopupSlot.h"
#include "base/host/ToolInterface.h"
#include "pdsdk_types.h"

class AnnotWorkspace;

// One of the text markup tools: its name and the engine annotation type it makes.
struct MarkupToolKind {
    const char* name;
    int type;
};

// The five tools in the order the module registers them.
inline constexpr MarkupToolKind kMarkupToolKinds[] = {
    {"Highlight", kAnnotHighlight}, {"Underline", kAnnotUnderline}, {"Squiggly", kAnnotSquiggly},
    {"StrikeOut", kAnnotStrikeOut}, {"Caret", kAnnotCaret},
};

class PageViewItem;

// Makes the markup annotation of the type over the lines of the characters from first to
// second (either order) of the item's page, with the type's defaults, a name and dates: one
// quadrilateral per line, top to bottom (a Caret stands after the last line). The caller ends
// it with FinishCreatedAnnot. Null when the page holds no annotations or the run no line.
IPDF_Annot* MakeTextMarkup(AppHost& host, PageViewItem* item, int type, int first, int second);

class MarkupTool final : public ToolInterface {
public:
    // The tool-strip button whose popup edits the type's colour.
    static int ButtonCommand(int type);

    MarkupTool(AnnotWorkspace& workspace, const MarkupToolKind& kind);

    void SetHost(AppHost* host) override { host_ = host; }
    void Release() override;
    const char* GetName() override { return name_; }
    void Activate(int argument) override;
    void Deactivate(ToolInterface* replacement) override;
    int OnLButtonDown(PageViewItem* item, uint32_t flags, IntPoint* point) override;
    int OnLButtonUp(PageViewItem* item, uint32_t flags, IntPoint* point) override;
    int OnLButtonDblClk(PageViewItem* item, uint32_t flags, IntPoint* point) override;
    int OnMouseMove(PageViewItem* item, uint32_t flags, IntPoint* point) override;
    // A drag keeps the mouse to itself, also when it is released between the pages.
    int IsBusy() override { return pressed_; }
    ObjectHandler* GetObjectHandler() override;

private:
    // Makes the annotations over the text selected on the pages of the pressed item's view,
    // and clears the selection; false when no text was selected.
    bool MarkSelectedText(PageViewItem* pressed);
    void ResetGesture();

    AnnotWorkspace& workspace_;
    AppHost* host_ = nullptr;
    const char* name_;
    int type_;
    int pressed_ = 0;
    PageViewItem* item_ = nullptr;
    IntPoint start_{-1, -1};
    ToolPopupSlot colorPopup_;
};
