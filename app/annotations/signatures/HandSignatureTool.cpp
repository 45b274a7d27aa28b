/*
 * Runs the tool in two modes, told apart by chosenPath_: while it holds a path, moves carry the
 * preview and a press places the signature; once it is empty, presses select and start drags. A
 * drag changes only trackRect_, in device coordinates, and the release turns the final frame into
 * one transform of the page object. Edits end in MarkChanged, and new objects reach it through
 * RecordPlaced, which adds the undo step. The selection is a bare object pointer with its page
 * item, so code that takes an object off a page, or leaves its document, has to drop them first.
 */
#include "annotations/signatures/HandSignatureTool.h"

#include <QFileInfo>
#include <QMenu>
#include <QPainter>

#include <algorithm>

#include "IPDF_Matrix.h"
#include "IPDF_Page.h"
#include "IPDF_PageObject.h"
#include "IPDF_Signer.h"
#include "annotations/signatures/PlacedSignatureUndo.h"
#include "annotations/signatures/SignatureHandles.h"
#include "base/engine/EngineHandle.h"
#include "base/host/AppHost.h"
#include "base/host/DocumentInterface.h"
#include "document/UndoManager.h"
#include "security/hand-sign/HandSignTexts.h"
#include "security/hand-sign/PlacedSignaturePopup.h"
#include "security/hand-sign/SignaturePickerPanel.h"
#include "ui/ThemeManager.h"
#include "view/PdfView.h"
#include "view/InputCodes.h"
#include "view/PageViewItem.h"
#include "view/ViewHost.h"

namespace {

namespace handles = signature_handles;

constexpr int kSelectionSlot = 520;
// How far beyond the preview a pointer move repaints.
constexpr int kPreviewMargin = 2;
// The edges of the frame stop this far short of the corner grips.
constexpr int kEdgeGap = 6;

// Inverted rectangles count as empty too. The zeroed trackRect_ is empty by this test, which is
// how it says that there is no drag frame to draw.
bool IsEmpty(const IntRect& rect) { return rect.right <= rect.left || rect.bottom <= rect.top; }

// A miss, part -1, falls through to the arrow.
Qt::CursorShape CursorOf(int part) {
    switch (part) {
    case handles::kTopLeft:
    case handles::kBottomRight: return Qt::SizeFDiagCursor;
    case handles::kTop:
    case handles::kBottom: return Qt::SizeVerCursor;
    case handles::kTopRight:
    case handles::kBottomLeft: return Qt::SizeBDiagCursor;
    case handles::kRight:
    case handles::kLeft: return Qt::SizeHorCursor;
    case handles::kInside: return Qt::SizeAllCursor;
    default: return Qt::ArrowCursor;
    }
}

IntRect Union(const IntRect& a, const IntRect& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

// Grows the rectangle by the margin on all four sides. A null item, or one without a view, is
// ignored, so callers need not check.
void Invalidate(PageViewItem* item, const IntRect& rect, int margin) {
    if (ViewHost* view = item ? item->GetViewHost() : nullptr)
        view->InvalidateArea(rect.left - margin, rect.top - margin, rect.right + margin, rect.bottom + margin);
}

void InvalidateAll(PageViewItem* item) {
    if (ViewHost* view = item ? item->GetViewHost() : nullptr)
        view->InvalidateView();
}

// The selection frame: round grips on the corners, thin edges between them.
void DrawFrame(QPainter& painter, const IntRect& rect, const QColor& color) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    for (const IntRect& grip : handles::CornerRects(rect))
        painter.drawEllipse(QRect(grip.left, grip.top, grip.right - grip.left, grip.bottom - grip.top));
    painter.setPen(QPen(color, 1));
    const int l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
    // Each edge is shortened at both ends: with left 10 and right 110 the bottom edge runs from 16
    // to 104.
    painter.drawLine(l + kEdgeGap, b, r - kEdgeGap, b);
    painter.drawLine(r, b - kEdgeGap, r, t + kEdgeGap);
    painter.drawLine(r - kEdgeGap, t, l + kEdgeGap, t);
    painter.drawLine(l, t + kEdgeGap, l, b - kEdgeGap);
    painter.restore();
}

}  // namespace

HandSignatureTool::HandSignatureTool(HandSignatureStore store) : store_(std::move(store)) {}

HandSignatureTool::~HandSignatureTool() = default;

// Starts from half the page's size and scales both sides by one factor, so the proportions hold
// apart from rounding down. A 300 x 200 page gives 150 x 100 unscaled; a 612 x 792 page halves to
// 306 x 396, and the factor 200/396 makes the width 154 and the height about 200.
QSize HandSignatureTool::PlacedSize(float pageWidth, float pageHeight) {
    const auto w = static_cast<int>(pageWidth * 0.5f);
    const auto h = static_cast<int>(pageHeight * 0.5f);
    float scale = 1.0f;
    if (w > kPlacedSide)
        scale = static_cast<float>(kPlacedSide) / static_cast<float>(w);
    // The height's factor, when it applies, replaces the width's.
    if (h > kPlacedSide)
        scale = static_cast<float>(kPlacedSide) / static_cast<float>(h);
    return QSize(static_cast<int>(static_cast<float>(w) * scale), static_cast<int>(static_cast<float>(h) * scale));
}

void HandSignatureTool::SetHost(AppHost* host) {
    host_ = host;
    // The newest stored signature is ready to place on the first activation.
    const QString newest = store_.SlotPath(1);
    // Only the path is kept here; Activate renders the image. Without the file the path stays
    // empty, and a press selects instead of placing.
    if (QFileInfo(newest).isFile())
        chosenPath_ = newest;
}

// Hides the windows but keeps the objects; the panel is destroyed in Deactivate.
void HandSignatureTool::Release() {
    HidePopup();
    if (panel_)
        panel_->hide();
}

void HandSignatureTool::BuildPreview() {
    preview_ = RenderSignaturePreview(chosenPath_, QSize(kPreviewWidth, kPreviewHeight), false);
}

void HandSignatureTool::Activate(int) {
    BuildPreview();
    // mouse_ may still hold a position from an earlier use, so the preview stays undrawn until a
    // move refreshes it.
    pointerKnown_ = false;
    if (!panel_ && host_) {
        AppHost* host = host_;
        // The choice takes a detour through the host, which tells its signature listeners; this
        // tool is registered as one, so the path comes back in OnSignatureChosen. The callback
        // therefore captures the host and not the tool.
        panel_ = std::make_unique<SignaturePickerPanel>(
            store_, [host](const QString& path) { host->FireSignatureChosen(path.toStdU16String().c_str()); });
    }
    if (host_)
        host_->SetToolButtonPopupAllViews(kSignButton, panel_.get());
}

void HandSignatureTool::Deactivate(ToolInterface*) {
    if (!preview_.isNull()) {
        preview_ = QImage();
        ClearSelection();
    }
    chosenPath_.clear();
    HidePopup();
    if (panel_) {
        // The host holds the panel by raw pointer, so it is detached from the button before the
        // panel is destroyed.
        if (host_)
            host_->SetToolButtonPopupAllViews(kSignButton, nullptr);
        panel_.reset();
    }
}

// Resetting hitPart_ also ends a drag in progress. Nothing is repainted here; that is left to the
// caller.
void HandSignatureTool::ClearSelection() {
    selected_ = nullptr;
    hovered_ = nullptr;
    selectedItem_ = nullptr;
    trackRect_ = {0, 0, 0, 0};
    hitPart_ = -1;
}

// A null path and an empty one both end placing. The selection is dropped in either case, which
// also gives Place the empty selected_ it relies on.
void HandSignatureTool::OnSignatureChosen(const char16_t* path) {
    const QString chosen = path ? QString::fromStdU16String(path) : QString();
    chosenPath_ = chosen;
    selected_ = nullptr;
    selectedItem_ = nullptr;
    if (chosen.isEmpty())
        preview_ = QImage();
    else
        BuildPreview();
}

// Worked out anew from the object's page bounds on each call, so it is right again after a
// transform without any cached rectangle to update. Without a selection or an item the result is
// all zeros, which IsEmpty reports as empty.
IntRect HandSignatureTool::SelectionDeviceRect(PageViewItem* item) const {
    PageRect bounds{0, 0, 0, 0};
    if (!selected_ || !item || !selected_->GetBounds(&bounds))
        return {0, 0, 0, 0};
    return item->PageToDeviceRect(FloatRect{bounds.left, bounds.bottom, bounds.right, bounds.top});
}

void HandSignatureTool::SetCursorFor(PageViewItem* item, int part) {
    ViewHost* view = item ? item->GetViewHost() : nullptr;
    if (view && view->GetView())
        view->GetView()->setCursor(CursorOf(part));
}

// The content is generated before the view is refreshed, so that the repaint works from the new
// content. The item must not be null here; the callers have checked it.
void HandSignatureTool::MarkChanged(PageViewItem* item) {
    if (IPDF_Page* page = item->GetPage())
        page->GenerateContent();
    if (ViewHost* view = item->GetViewHost()) {
        view->RefreshViewer();
        view->InvalidateView();
    }
    if (DocumentInterface* document = item->GetDocument())
        document->SetModified(1);
}

// Expects selected_ to be null on entry, because afterwards a non-null selected_ is what tells
// that an object was placed. The path is cleared on every outcome, a file that fails to load
// included, so the next press selects again.
int HandSignatureTool::Place(PageViewItem* item, IntPoint point) {
    IPDF_Page* page = item->GetPage();
    const FloatPoint at = item->DeviceToPagePoint(point);
    if (!preview_.isNull()) {
        EngineHandle<IPDF_Signer> signer(PDSDK_CreateSigner());
        EngineDocument signature(PDSDK_NewDocument());
        if (signer && signature && signature->LoadFromFileW(chosenPath_.toStdU16String().c_str(), 0) == 0) {
            QSize size(kPreviewWidth, kPreviewHeight);
            // The size follows the stored signature's first page; if there is none or it cannot be
            // loaded, the preview's 180 x 80 serves as the size in points.
            if (EngineHandle<IPDF_Page> first(signature->GetPageCount() > 0 ? signature->LoadPage(0) : nullptr); first)
                size = PlacedSize(first->GetWidth(), first->GetHeight());
            // Page coordinates grow upwards and the object is given by its lower edge, so the
            // height is subtracted to put the top at the click: a press at y 700 with a height of
            // 100 places the lower edge at 600.
            selected_ = signer->AddFillSignObject(page, at.x, at.y - static_cast<float>(size.height()), size.width(),
                                                  size.height(), signature.get());
            if (selected_) {
                selectedItem_ = item;
                trackRect_ = {0, 0, 0, 0};
            }
        }
        // Dropped before the page is repainted below, so that the overlay no longer draws the
        // preview over the placed picture.
        preview_ = QImage();
        if (selected_)
            RecordPlaced(item, selected_, HandSignText(hand_sign_texts::kPlaceSignatureStep));
        else
            MarkChanged(item);
    }
    // One click places one signature.
    chosenPath_.clear();
    SetCursorFor(item, hitPart_);
    return 1;
}

// Tries three things in order: place the chosen signature, grab the current selection by a handle
// or its inside, then select what lies under the pointer. Returns 1 when the press was used and 0
// when it was not.
int HandSignatureTool::OnLButtonDown(PageViewItem* item, uint32_t, IntPoint* point) {
    HidePopup();
    if (!item || !point)
        return 0;
    dragStart_ = *point;
    IPDF_Page* page = item->GetPage();
    if (!page)
        return 0;
    if (!chosenPath_.isEmpty())
        return Place(item, *point);
    // The current selection goes first, so that a press on one of its handles takes hold of it
    // even where another signature is found at the same point.
    if (selected_ && selectedItem_ == item) {
        hitPart_ = handles::HitTest(SelectionDeviceRect(item), *point);
        if (hitPart_ >= 0) {
            SetCursorFor(item, hitPart_);
            trackRect_ = {0, 0, 0, 0};
            return 1;
        }
    }
    const FloatPoint at = item->DeviceToPagePoint(*point);
    IPDF_PageObject* found = page->GetFillSignObject(at.x, at.y);
    if (found != selected_ || selectedItem_ != item) {
        selected_ = found;
        selectedItem_ = found ? item : nullptr;
        InvalidateAll(item);
    }
    if (!selected_) {
        hitPart_ = -1;
        return 0;
    }
    // Testing again against the new selection lets the press that selects a signature also begin
    // dragging it.
    hitPart_ = handles::HitTest(SelectionDeviceRect(item), *point);
    SetCursorFor(item, hitPart_);
    trackRect_ = {0, 0, 0, 0};
    return 1;
}

int HandSignatureTool::OnMouseMove(PageViewItem* item, uint32_t flags, IntPoint* point) {
    if (!point)
        return 0;
    if (!chosenPath_.isEmpty()) {
        const IntPoint old = mouse_;
        mouse_ = *point;
        pointerKnown_ = true;
        if (!preview_.isNull()) {
            // The preview hangs to the right of and below the pointer. Repainting the union wipes
            // the old image and shows the new one: a 180 x 80 image going from (100, 100) to (110,
            // 105) covers (100, 100) to (290, 185), before the margin.
            const IntRect before{old.x, old.y, old.x + preview_.width(), old.y + preview_.height()};
            const IntRect after{mouse_.x, mouse_.y, mouse_.x + preview_.width(), mouse_.y + preview_.height()};
            Invalidate(item, Union(before, after), kPreviewMargin);
        }
        return 1;
    }
    if (!item)
        return 0;
    if (hitPart_ >= 0 && (flags & kMkLButton)) {
        SetCursorFor(item, hitPart_);
        // A drag belongs to the page it began on; over another page the move is not handled and
        // the frame stays as it was.
        if (!selected_ || selectedItem_ != item)
            return 0;
        const IntRect rect = SelectionDeviceRect(item);
        // Computed from the signature's unchanged bounds, not from the previous frame, so steps do
        // not add up. With a press at (50, 50) and the pointer now at (65, 40), the frame lies 15
        // right of and 10 above the signature.
        trackRect_ = hitPart_ == handles::kInside
                         ? handles::Offset(rect, point->x - dragStart_.x, point->y - dragStart_.y)
                         : handles::ResizeByHandle(rect, hitPart_, *point, (flags & kMkShift) != 0);
        InvalidateAll(item);
        return 1;
    }
    if (IPDF_Page* page = item->GetPage()) {
        const FloatPoint at = item->DeviceToPagePoint(*point);
        IPDF_PageObject* under = page->GetFillSignObject(at.x, at.y);
        hovered_ = under == selected_ ? nullptr : under;
    }
    // Handles exist only on the selected signature's page; elsewhere -1 brings the arrow back.
    const int part = selected_ && selectedItem_ == item ? handles::HitTest(SelectionDeviceRect(item), *point) : -1;
    SetCursorFor(item, part);
    return 1;
}

// Finishes a drag, if one is on, and then shows the popup for the selection. After Place the hit
// part is normally -1, so the release of a placing click only opens the popup.
int HandSignatureTool::OnLButtonUp(PageViewItem* item, uint32_t flags, IntPoint* point) {
    if (selected_ && selectedItem_ && point) {
        PageViewItem* owner = selectedItem_;
        const IntRect old = SelectionDeviceRect(owner);
        if (hitPart_ >= 0) {
            // Taken from the release point and not from trackRect_, since the button may come up
            // where no move was reported.
            const IntRect moved = hitPart_ == handles::kInside
                                      ? handles::Offset(old, point->x - dragStart_.x, point->y - dragStart_.y)
                                      : handles::ResizeByHandle(old, hitPart_, *point, (flags & kMkShift) != 0);
            const bool changed = moved.left != old.left || moved.top != old.top || moved.right != old.right ||
                                 moved.bottom != old.bottom;
            PageRect bounds{0, 0, 0, 0};
            // A click inside that does not move leaves the rectangle equal, so it does not mark
            // the document modified. A frame shrunk to nothing is discarded and the signature
            // keeps its size.
            if (changed && !IsEmpty(moved) && selected_->GetBounds(&bounds)) {
                EngineHandle<IPDF_Matrix> matrix(PDSDK_NewMatrix(1, 0, 0, 1, 0, 0));
                if (matrix) {
                    // The matrix maps the current page bounds onto the dragged frame, so one
                    // transform serves both moving and resizing.
                    matrix->MatchRect(owner->DeviceToPageRect(moved),
                                      FloatRect{bounds.left, bounds.bottom, bounds.right, bounds.top});
                    selected_->Transform(matrix.get());
                    // A moved or resized signature is a change of the document like placing one.
                    MarkChanged(owner);
                }
            }
            trackRect_ = {0, 0, 0, 0};
            // Runs even when nothing changed, to wipe the drag frame; the margin takes in what is
            // drawn just outside the rectangles.
            Invalidate(owner, Union(old, moved), kEdgeGap);
        }
        ShowPopup(item ? item : owner, *point);
    }
    // Without this the next move with the button down would be taken as a continued drag.
    hitPart_ = -1;
    dragStart_ = {0, 0};
    return 1;
}

int HandSignatureTool::OnLButtonDblClk(PageViewItem*, uint32_t, IntPoint*) {
    HidePopup();
    return 0;
}

int HandSignatureTool::OnRButtonDown(PageViewItem*, uint32_t, IntPoint*) {
    HidePopup();
    return 0;
}

int HandSignatureTool::OnRButtonUp(PageViewItem* item, uint32_t, IntPoint* point) {
    HidePopup();
    if (!selected_ || !item || item != selectedItem_ || !point)
        return 0;
    const IntRect rect = SelectionDeviceRect(item);
    // The right and bottom edges are outside: for a rectangle from 10 to 110, 109 hits and 110
    // misses.
    if (point->x < rect.left || point->x >= rect.right || point->y < rect.top || point->y >= rect.bottom)
        return 0;
    ViewHost* view = item->GetViewHost();
    if (!view)
        return 0;
    QMenu menu(view->GetView());
    QAction* remove = menu.addAction(HandSignText(hand_sign_texts::kRemove));
    remove->setData(kRemoveCommand);
    IntPoint at = *point;
    if (view->TrackPopupMenu(&menu, &at) == kRemoveCommand)
        DeleteSelected(item);
    return 1;
}

int HandSignatureTool::OnKeyDown(uint32_t key, uint32_t) {
    if (key != kVkDelete || !selected_ || !selectedItem_ || !host_)
        return 0;
    // Only the active document's signature is removed.
    DocumentInterface* active = host_->GetActiveDocument();
    if (active && selectedItem_->GetDocument() != active)
        return 0;
    DeleteSelected(selectedItem_);
    return 1;
}

// The popup's buttons carry the item they were made for, so a call that comes after the selection
// has moved to another page does nothing.
void HandSignatureTool::DeleteSelected(PageViewItem* item) {
    if (!selected_ || !item || item != selectedItem_)
        return;
    if (hovered_ == selected_)
        hovered_ = nullptr;
    // The members are cleared before the object leaves the page, so the repaint that follows
    // cannot reach it through them.
    IPDF_PageObject* removed = selected_;
    selected_ = nullptr;
    selectedItem_ = nullptr;
    if (IPDF_Page* page = item->GetPage())
        page->RemoveObject(removed);
    MarkChanged(item);
}

void HandSignatureTool::RecordPlaced(PageViewItem* item, IPDF_PageObject* signature, const QString& stepName) {
    // The id must be set before the undo action is built, since its constructor reads the id and
    // clones the object.
    signature->SetUserData(item->NewRandomValue());
    DocumentInterface* document = item->GetDocument();
    UndoManager* undo = document ? document->GetUndoManager() : nullptr;
    // One step with the change it makes: a refused edit of a signed document takes it back.
    if (undo)
        undo->BeginGroup(stepName, 0);
    MarkChanged(item);
    if (undo) {
        // The callback keeps a pointer to this tool, so the tool must outlive the undo steps it
        // records.
        undo->AddAction(new PlacedSignatureUndo(document, item->GetIndex(), signature, stepName,
                                                [this](IPDF_PageObject* gone) { Forget(gone); }));
        undo->EndGroup();
    }
}

void HandSignatureTool::CopySelected(PageViewItem* item) {
    IPDF_Page* page = item ? item->GetPage() : nullptr;
    PageRect bounds{0, 0, 0, 0};
    if (!page || !selected_ || item != selectedItem_ || !selected_->GetBounds(&bounds))
        return;
    EngineHandle<IPDF_PageObject> copy(selected_->Clone());
    if (!copy)
        return;
    const float height = bounds.top - bounds.bottom;
    const float width = bounds.right - bounds.left;
    const PageRect visible{0, 0, page->GetWidth(), page->GetHeight()};
    float dx = 0;
    // Below comes first: with a height of 50 and the bottom at 100, the shift of -58 puts the
    // copy's bottom at 42. With the bottom at 30 it would be -28, so the copy goes 58 up instead.
    // If the top then leaves the page, it moves sideways by width plus gap, right if that fits and
    // otherwise left.
    float dy = -(height + kCopyGap);
    if (bounds.bottom + dy < visible.bottom) {
        dy = height + kCopyGap;
        if (bounds.top + dy > visible.top) {
            dy = 0;
            dx = bounds.right + width + kCopyGap <= visible.right ? width + kCopyGap : -(width + kCopyGap);
        }
    }
    EngineHandle<IPDF_Matrix> matrix(PDSDK_NewMatrix(1, 0, 0, 1, dx, dy));
    if (!matrix)
        return;
    copy->Transform(matrix.get());
    IPDF_PageObject* placed = copy.get();
    // Inserting at the object count appends the copy, which puts it on top. The page takes
    // ownership only on success, so the handle lets go afterwards and still frees the clone on
    // failure.
    if (!page->InsertObject(page->CountObjects(), placed))
        return;
    copy.release();
    selected_ = placed;
    hovered_ = nullptr;
    trackRect_ = {0, 0, 0, 0};
    // This also gives the copy an id of its own, so that undo can tell it from the signature it
    // was made from.
    RecordPlaced(item, placed, HandSignText(hand_sign_texts::kCopySignatureStep));
}

// PlacedSignatureUndo calls this before it removes the object. Only addresses are compared, and a
// selection of some other signature is left alone.
void HandSignatureTool::Forget(IPDF_PageObject* signature) {
    if (hovered_ == signature)
        hovered_ = nullptr;
    if (selected_ != signature)
        return;
    HidePopup();
    ClearSelection();
}

void HandSignatureTool::HidePopup() {
    if (popup_)
        popup_->hide();
}

void HandSignatureTool::ShowPopup(PageViewItem* item, IntPoint point) {
    ViewHost* view = item ? item->GetViewHost() : nullptr;
    if (!view || !view->GetView())
        return;
    // A new popup is made each time because its two callbacks are bound to the item.
    popup_ = std::make_unique<PlacedSignaturePopup>([this, item] { CopySelected(item); },
                                                    [this, item] { DeleteSelected(item); });
    const int w = popup_->width();
    const int h = popup_->height();
    // Prefers the upper right of the pointer and flips where the view ends. A release at y 50 with
    // a popup 40 high gives -10, so it goes below at 70; at x 750 in a view 800 wide, a popup 120
    // wide would end at 890, so its left becomes 610.
    int top = point.y - h - kPopupOffset;
    if (top < 0)
        top = point.y + kPopupOffset;
    int left = point.x + kPopupOffset;
    if (left + w > view->GetView()->width())
        left = point.x - kPopupOffset - w;
    IntPoint corner{left, top};
    // The fitting was done in view coordinates, while the popup is moved in screen coordinates.
    view->ClientToScreen(&corner);
    popup_->move(corner.x, corner.y);
    popup_->show();
}

int HandSignatureTool::DrawOverlay(PageViewItem* item, QPainter* painter) {
    if (!painter)
        return 0;
    int drew = 0;
    if (!preview_.isNull() && pointerKnown_) {
        painter->drawImage(QPoint(mouse_.x, mouse_.y), preview_);
        drew = 1;
    }
    if (item && item == selectedItem_ && selected_) {
        const QColor color = QColor::fromRgba(ThemeManager::GetInstance()->Color(kSelectionSlot));
        DrawFrame(*painter, SelectionDeviceRect(item), color);
        // During a drag two frames show: one round the signature, which has not moved yet, and one
        // where it would land.
        if (hitPart_ >= 0 && !IsEmpty(trackRect_))
            DrawFrame(*painter, trackRect_, color);
        drew = 1;
    }
    return drew;
}

// The chosen path and its preview survive the switch, so the signature can still be placed in the
// new view; the selection belonged to the old one.
void HandSignatureTool::OnViewActivated(DocumentInterface*) {
    pointerKnown_ = false;
    selected_ = nullptr;
    hovered_ = nullptr;
    selectedItem_ = nullptr;
    HidePopup();
}

void HandSignatureTool::OnDocumentClosing(DocumentInterface* document) {
    // A selection in another document stays as it is.
    if (selectedItem_ && selectedItem_->GetDocument() == document) {
        ClearSelection();
        HidePopup();
    }
}

void HandSignatureTool::OnBeforeSave(DocumentInterface*) {
    // Every change already wrote its page's content.
}
