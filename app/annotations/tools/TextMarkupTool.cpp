#include "annotations/tools/TextMarkupTool.h"

#include <QString>
#include <QWidget>

#include <utility>
#include <vector>

#include "IPDF_Page.h"
#include "annotations/AnnotEdits.h"
#include "annotations/tools/AnnotCreation.h"
#include "annotations/tools/TextLineRects.h"
#include "annotations/tools/ToolGestures.h"
#include "base/host/AppHost.h"
#include "base/host/DocumentInterface.h"
#include "document/UndoManager.h"
#include "view/PdfView.h"
#include "view/PageViewItem.h"
#include "view/PageViewCommandIds.h"
#include "view/PermissionGate.h"
#include "view/SelectTextTool.h"
#include "view/ViewHost.h"

namespace {

constexpr char kObjectFamily[] = "Base";
constexpr int kUndoGroupKind = 1;
constexpr char kUndoName[] = "Add Annot";

// One page's selected characters, from first to second in either order.
struct SelectedText {
    PageViewItem* item;
    int first;
    int second;
};

PdfView* ViewOf(PageViewItem* item) {
    ViewHost* host = item ? item->GetViewHost() : nullptr;
    return host ? host->GetView() : nullptr;
}

void ShowMarkupCursor(PageViewItem* item) {
    if (PdfView* view = ViewOf(item))
        view->setCursor(Qt::IBeamCursor);
}

// The pages of the item's view, or the item alone when it has no view.
std::vector<PageViewItem*> PagesAround(PageViewItem* item) {
    PdfView* view = ViewOf(item);
    if (!view)
        return {item};
    std::vector<PageViewItem*> pages;
    for (int i = 0; i < view->PageItemCount(); ++i) {
        if (PageViewItem* page = view->PeekPageItem(i))
            pages.push_back(page);
    }
    return pages;
}

std::vector<SelectedText> SelectedTextAround(PageViewItem* item) {
    std::vector<SelectedText> selected;
    for (PageViewItem* page : PagesAround(item)) {
        int first = -1;
        int second = -1;
        // The selection is looked at first, so that no page's text is read for nothing.
        page->GetTextSelection(&first, &second);
        if (first >= 0 && second >= 0 && page->GetPageText())
            selected.push_back(SelectedText{page, first, second});
    }
    return selected;
}

void ClearTextSelections(PageViewItem* item) {
    for (PageViewItem* page : PagesAround(item))
        page->SetTextSelection(-1, -1);
}

// Quadrilaterals in the order the engine keeps them: upper left, upper right, lower left,
// lower right.
std::vector<FloatPoint> QuadPoints(const std::vector<PageRect>& lines) {
    std::vector<FloatPoint> points;
    points.reserve(lines.size() * 4);
    for (const PageRect& r : lines)
        points.insert(points.end(), {{r.left, r.top}, {r.right, r.top}, {r.left, r.bottom}, {r.right, r.bottom}});
    return points;
}

// A caret is placed by its insertion point, the top and then the foot of the line's right
// edge: it stands under the end of the line's last character, sized after the line.
std::vector<FloatPoint> CaretPoints(const PageRect& line) {
    return {FloatPoint{line.right, line.top}, FloatPoint{line.right, line.bottom}};
}

// The "SelectText" tool for one event, its own cursor changes held back meanwhile.
class BorrowedSelectText {
public:
    explicit BorrowedSelectText(ToolInterface* tool) : tool_(tool), concrete_(dynamic_cast<SelectTextTool*>(tool)) {
        tool_->SetCursorEnabled(0);
        if (concrete_)
            concrete_->SetCursorFeedback(false);
    }
    ~BorrowedSelectText() {
        if (concrete_)
            concrete_->SetCursorFeedback(true);
        tool_->SetCursorEnabled(1);
    }
    BorrowedSelectText(const BorrowedSelectText&) = delete;
    BorrowedSelectText& operator=(const BorrowedSelectText&) = delete;

    ToolInterface* operator->() const { return tool_; }

private:
    ToolInterface* tool_;
    SelectTextTool* concrete_;
};

}  // namespace

int MarkupTool::ButtonCommand(int type) {
    switch (type) {
    case kAnnotUnderline: return view_commands::kUnderline;
    case kAnnotSquiggly: return view_commands::kSquiggly;
    case kAnnotStrikeOut: return view_commands::kStrikeOut;
    // The Caret has no button of its own on the strip.
    default: return view_commands::kHighlight;
    }
}

MarkupTool::MarkupTool(AnnotWorkspace& workspace, const MarkupToolKind& kind)
    : workspace_(workspace), name_(kind.name), type_(kind.type),
      colorPopup_(ToolPopupSlot::Kind::Color, kind.type, ButtonCommand(kind.type)) {}

void MarkupTool::Release() { ResetGesture(); }

void MarkupTool::Activate(int) {
    if (!host_)
        return;
    ClearToolSelection(*host_);
    colorPopup_.Attach(*host_);
}

void MarkupTool::Deactivate(ToolInterface*) {
    // A drag cut short leaves no half-made selection behind.
    if (pressed_ && item_) {
        if (ToolInterface* selectText = host_ ? host_->GetToolByName(SelectTextTool::kName) : nullptr)
            selectText->Release();
        ClearTextSelections(item_);
    }
    ResetGesture();
    colorPopup_.Hide();
    if (host_)
        ClearToolSelection(*host_);
}

ObjectHandler* MarkupTool::GetObjectHandler() { return host_ ? host_->GetObjectHandler(kObjectFamily) : nullptr; }

int MarkupTool::OnLButtonDown(PageViewItem* item, uint32_t flags, IntPoint* point) {
    if (!item || !item->GetDocument() || !point)
        return 0;
    pressed_ = 1;
    item_ = item;
    start_ = *point;
    ShowMarkupCursor(item);
    ToolInterface* selectText = host_ ? host_->GetToolByName(SelectTextTool::kName) : nullptr;
    if (!selectText)
        return 1;
    return BorrowedSelectText(selectText)->OnLButtonDown(item, flags, point);
}

int MarkupTool::OnMouseMove(PageViewItem* item, uint32_t flags, IntPoint* point) {
    ShowMarkupCursor(item);
    ToolInterface* selectText = host_ ? host_->GetToolByName(SelectTextTool::kName) : nullptr;
    if (!pressed_ || !selectText)
        return 1;
    return BorrowedSelectText(selectText)->OnMouseMove(item, flags, point);
}

int MarkupTool::OnLButtonUp(PageViewItem* item, uint32_t flags, IntPoint* point) {
    PageViewItem* pressed = item_;
    ToolInterface* selectText = host_ ? host_->GetToolByName(SelectTextTool::kName) : nullptr;
    if (!pressed_ || !pressed || !point || !selectText || IsClickGesture(start_, *point)) {
        // A click marks nothing; the text tool's drag ends without selecting.
        if (selectText && pressed) {
            selectText->Release();
            ClearTextSelections(pressed);
        }
        ResetGesture();
        return 1;
    }
    const int result = BorrowedSelectText(selectText)->OnLButtonUp(item, flags, point);
    ShowMarkupCursor(pressed);
    ResetGesture();
    return MarkSelectedText(pressed) ? result : 0;
}

bool MarkupTool::MarkSelectedText(PageViewItem* pressed) {
    const std::vector<SelectedText> selected = SelectedTextAround(pressed);
    if (selected.empty())
        return false;
    DocumentInterface* document = pressed->GetDocument();
    // The tool stays chosen when another document comes to the front: each marking asks.
    if (!document || !EnsureDocumentRight(document, DocumentRight::AnnotateAndFill, ViewOf(pressed))) {
        ClearTextSelections(pressed);
        return true;
    }
    std::vector<std::pair<PageViewItem*, IPDF_Annot*>> made;
    UndoManager* undo = document->GetUndoManager();
    // A selection over several pages is marked on each of them, as one step.
    if (undo)
        undo->BeginGroup(QString::fromLatin1(kUndoName), kUndoGroupKind);
    for (const SelectedText& page : selected) {
        if (IPDF_Annot* annotation = MakeTextMarkup(*host_, page.item, type_, page.first, page.second)) {
            FinishCreatedAnnot(*host_, page.item, annotation, false);
            made.emplace_back(page.item, annotation);
        }
    }
    if (undo)
        undo->EndGroup();
    ClearTextSelections(pressed);
    for (size_t i = 0; i < made.size(); ++i)
        SelectAnnotation(made[i].first, made[i].second, i > 0);
    RepaintToolPage(pressed);
    return true;
}

IPDF_Annot* MakeTextMarkup(AppHost& host, PageViewItem* item, int type, int first, int second) {
    const std::vector<PageRect> lines = CollectTextLineRects(item->GetPageText(), first, second);
    if (lines.empty())
        return nullptr;
    IPDF_Annot* annotation = CreateStyledAnnot(host, item, type, AnnotColorSource::Defaults);
    if (!annotation)
        return nullptr;
    std::vector<FloatPoint> points = type == kAnnotCaret ? CaretPoints(lines.back()) : QuadPoints(lines);
    std::vector<FloatPoint*> pointers;
    pointers.reserve(points.size());
    for (FloatPoint& p : points)
        pointers.push_back(&p);
    if (!annotation->SetPoints(pointers.data(), static_cast<int>(pointers.size()), 0)) {
        item->GetPage()->GetAnnotList()->Remove(annotation);
        return nullptr;
    }
    return annotation;
}

int MarkupTool::OnLButtonDblClk(PageViewItem* item, uint32_t, IntPoint* point) {
    return OpenNoteOfTopAnnotation(workspace_, item, point);
}

void MarkupTool::ResetGesture() {
    pressed_ = 0;
    item_ = nullptr;
    start_ = IntPoint{-1, -1};
}
