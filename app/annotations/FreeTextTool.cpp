/*
 * Leads the user from the first press to typed text through a small state machine: Idle, then
 * Dragging or CalloutAnchored, then Editing. CreateBox makes the annotation, BeginEdit puts the
 * caret in it, and EndEdit leaves it, removing a new box that stayed empty. Changes of text and
 * style made while editing go through Edit, which rebuilds the look and records the undo step. The
 * box is held by handle and resolved again in each method, so the code has to expect null there.
 */
#include "annotations/FreeTextTool.h"

#include <QPainter>
#include <QPolygonF>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "IPDF_Annot.h"
#include "IPDF_Document.h"
#include "IPDF_Font.h"
#include "IPDF_Page.h"
#include "IPDF_Paragraph.h"
#include "pdsdk_freetext_frame.h"
#include "annotations/AnnotCommandStates.h"
#include "annotations/AnnotEdits.h"
#include "annotations/AnnotHandler.h"
#include "annotations/AnnotUndo.h"
#include "annotations/FreeTextStyleEdit.h"
#include "annotations/tools/AnnotCreation.h"
#include "annotations/tools/AnnotSettings.h"
#include "annotations/tools/FreeTextFonts.h"
#include "annotations/tools/ToolGestures.h"
#include "base/host/AppHost.h"
#include "base/host/DocumentInterface.h"
#include "document/UndoManager.h"
#include "ui/ThemeColor.h"
#include "ui/ThemeManager.h"
#include "view/PdfView.h"
#include "view/InputCodes.h"
#include "view/PageViewCommandIds.h"
#include "view/PageViewItem.h"
#include "view/ViewHost.h"

namespace {

// Steps of IPDF_Paragraph::MoveIndex.
constexpr int kPreviousIndex = -1;
constexpr int kNextIndex = 1;
constexpr int kLineAbove = -2;
constexpr int kLineBelow = 2;

constexpr int kFlagPrint = 4;
constexpr int kNewBoxBorderWidth = 1;
constexpr int kCreationDate = 0;
constexpr int kModifiedDate = 1;
// A press and release closer than this in both directions is a click.
constexpr int kDragThreshold = 8;
// A box side shorter than this (page units) takes the default size.
constexpr float kMinimumSide = 8;
constexpr float kTextBoxWidth = 120;
constexpr float kTextBoxHeight = 30;
constexpr float kTypewriterWidth = 155.75f;
constexpr float kTypewriterHeight = 24;
constexpr float kDefaultFontSize = 12;
constexpr float kUnsetFontSize = 0.5f;
// The callout preview: its leader bends this far (pixels) before the box, and the point it
// shows is marked by a cross this long.
constexpr int kKneeDistance = 10;
constexpr int kCrossLength = 10;
constexpr uint32_t kSelectionAlpha = 100;

// The highest index the caret may take: a count of 6 gives 5, while an empty or absent paragraph
// gives 0.
int LastIndex(IPDF_Paragraph* paragraph) { return paragraph ? std::max(paragraph->GetCharCount() - 1, 0) : 0; }

// Sizes up to 0.5 mean that none is set: 0 becomes 12, while 9 stays 9.
float FontSizeOrDefault(float size) { return size > kUnsetFontSize ? size : kDefaultFontSize; }

bool IsBlank(char16_t c) { return c == u'\t' || c == u'\n' || c == u'\r' || c == u' '; }

QString FromEngine(const char16_t* text) { return text ? QString::fromUtf16(text) : QString(); }

}  // namespace

// The forms share all the code of this class and differ by their row here. Code that compares
// kind_.intent has to be looked at when a row is added, since an unknown form is treated there as
// a text box.
const FreeTextToolKind FreeTextTool::kKinds[3] = {
    {kTextBoxName, freetext_intent::kTextBox, view_commands::kTextBox},
    {kTypewriterName, freetext_intent::kTypewriter, view_commands::kTypewriter},
    {kCalloutName, freetext_intent::kCallout, view_commands::kCallout},
};

// An intent without a row falls back to the text box tool, so the result is never null.
const char* FreeTextTool::NameForIntent(int intent) {
    for (const FreeTextToolKind& kind : kKinds) {
        if (kind.intent == intent)
            return kind.name;
    }
    return kTextBoxName;
}

FreeTextTool::FreeTextTool(AppHost& host, const FreeTextToolKind& kind) : host_(host), kind_(kind) {
    blink_.setInterval(kCaretBlinkMs);
    // The connection has no context object. Capturing this still works because the timer is a
    // member and cannot fire after the tool is gone.
    QObject::connect(&blink_, &QTimer::timeout, [this] {
        caretShown_ = !caretShown_;
        Repaint();
    });
}

void FreeTextTool::Activate(int) {
    ResetGesture();
    ClearToolSelection(host_);
    stylePanel_.Attach(host_, *this, kind_.intent);
}

void FreeTextTool::Deactivate(ToolInterface*) {
    // Another tool is already taking over, so the hand tool must not be asked for here.
    EndEdit(false);
    ResetGesture();
    stylePanel_.Hide();
}

// Clears what a press or drag left behind. A running edit keeps its state, but item_ is cleared in
// any case, so callers that still need the page copy it first.
void FreeTextTool::ResetGesture() {
    if (state_ != State::Editing)
        state_ = State::Idle;
    dragActive_ = false;
    press_ = drag_ = pointer_ = IntPoint{-1, -1};
    item_ = nullptr;
}

void FreeTextTool::Repaint() {
    // During an edit the page item is found through the handle; before that, the gesture's own
    // item is used.
    PageViewItem* item = editing_.IsEmpty() ? item_ : editing_.FindPageItem();
    RepaintToolPage(item);
}

// Making a box.

void FreeTextTool::SetBoxRect(IPDF_Annot* annotation, const IntPoint& second) {
    // Takes press_ as one corner and the given point as the other, both in device pixels on item_,
    // so both members must be set before the call.
    const bool typewriter = kind_.intent == freetext_intent::kTypewriter;
    const float width = typewriter ? kTypewriterWidth : kTextBoxWidth;
    const float height = typewriter ? kTypewriterHeight : kTextBoxHeight;
    FloatPoint first = item_->DeviceToPagePoint(press_);
    FloatPoint other = item_->DeviceToPagePoint(second);
    // A short side grows to the default in the direction of the drag. In a text box, page corners
    // (100, 500) and (103, 400) differ by 3 across, so the second x becomes 220; the height of 100
    // stays.
    if (std::fabs(other.x - first.x) < kMinimumSide)
        other.x = other.x >= first.x ? first.x + width : first.x - width;
    // Page y grows upward, so with equal heights the box extends downward from the press.
    if (std::fabs(other.y - first.y) < kMinimumSide)
        other.y = other.y > first.y ? first.y + height : first.y - height;
    FloatPoint* points[2] = {&first, &other};
    annotation->SetPoints(points, 2, 0);
}

bool FreeTextTool::CreateBox(const IntPoint& second) {
    IPDF_Page* page = item_ ? item_->GetPage() : nullptr;
    IPDF_AnnotList* list = page ? page->GetAnnotList() : nullptr;
    DocumentInterface* document = item_ ? item_->GetDocument() : nullptr;
    IPDF_Annot* annotation = list && document ? list->CreateAnnot(kAnnotFreeText) : nullptr;
    if (!annotation)
        return false;
    // The handle is set while the state is still that of the gesture. The mouse methods ask
    // Editing() to learn whether the box exists already.
    editing_ = AnnotRef::Of(item_, annotation);
    // Marks the box for removal should it be left empty. BeginEdit keeps the mark, while
    // StartTextEditing clears it for a box that existed before.
    newBox_ = true;
    annotation->SetFreeTextIntent(kind_.intent);
    annotation->SetFlags(kFlagPrint);
    const FreeTextStyle& style = GetFreeTextDefaultStyle(kind_.intent);
    // The text colour goes to /DA, the frame's to /C.
    annotation->SetColor(style.textColor);
    PDSDK_SetFreeTextFrameColor(annotation, style.borderColor);
    annotation->SetBorderWidth(kNewBoxBorderWidth);
    annotation->SetInteriorColor(style.fillColor);
    // The setting is a percentage: 50 gives 0.5, and zero or less gives a fully opaque box.
    annotation->SetOpacity(style.opacity > 0 ? static_cast<float>(style.opacity) / 100.0f : 1.0f);
    const AnnotStyleDefaults& defaults = AnnotSettings::Entry(kAnnotFreeText);
    annotation->SetBorderStyle(defaults.borderEffect);
    annotation->SetAuthor(reinterpret_cast<const char16_t*>(defaults.author.utf16()));
    annotation->SetSubject(reinterpret_cast<const char16_t*>(defaults.subject.utf16()));
    annotation->SetName(NewUuidString().c_str());
    const std::string now = GetPdfDateNow();
    annotation->SetDate(now.c_str(), kCreationDate);
    annotation->SetDate(now.c_str(), kModifiedDate);
    SetBoxRect(annotation, second);
    // Every new box is one step, on whichever page it was made.
    if (UndoManager* undo = document->GetUndoManager())
        undo->AddAction(new AnnotAddUndo(host_, editing_, nullptr));
    // Told only after style and rectangle are set, so handlers see a complete box.
    TellAnnotationAdded(item_, annotation);
    AfterAnnotationsChanged(item_, true);
    RefreshCommandStates(item_);
    return true;
}

// Editing.

bool FreeTextTool::StartTextEditing(PageViewItem* item, IPDF_Annot* annotation) {
    // The checks come before EndEdit, so a refused annotation leaves the current edit running.
    if (!item || !annotation || annotation->GetType() != kAnnotFreeText)
        return false;
    IPDF_Paragraph* paragraph = annotation->GetParagraph();
    if (!paragraph)
        return false;
    // Finishes the edit of the previous box, which also removes that box if it was new and empty.
    EndEdit(false);
    newBox_ = false;
    BeginEdit(item, annotation, LastIndex(paragraph));
    return IsEditing();
}

void FreeTextTool::BeginEdit(PageViewItem* item, IPDF_Annot* annotation, int caret) {
    editing_ = AnnotRef::Of(item, annotation);
    // Without a handle no edit starts and no timer runs; StartTextEditing reports this through
    // IsEditing().
    if (editing_.IsEmpty())
        return;
    item_ = item;
    caret_ = std::max(caret, 0);
    selectionAnchor_ = -1;
    mouseSelecting_ = false;
    mouseSelectionStart_ = -1;
    pending_ = PendingStyle{};
    // A state left over from another box would otherwise become the start of this box's first undo
    // step.
    pendingBefore_.reset();
    // Set before the selection and the style bar, so code they reach already finds the tool
    // editing.
    state_ = State::Editing;
    SelectAnnotation(item, annotation, false);
    caretShown_ = true;
    blink_.start();
    Repaint();
    if (FreeTextAnnotHandler* handler = Handler())
        handler->ShowStyleBar(item, annotation);
}

FreeTextAnnotHandler* FreeTextTool::Handler() const {
    // The result is null when no handler of this class is registered; callers test for it.
    return dynamic_cast<FreeTextAnnotHandler*>(host_.GetAnnotHandlerById(kAnnotFreeText));
}

void FreeTextTool::RefreshStyleBar() const {
    FreeTextAnnotHandler* handler = Handler();
    if (IPDF_Annot* annotation = Editing(); handler && annotation)
        handler->RefreshStyleBar(annotation);
}

// Blanks and line breaks alone count as empty, and so does a null text. The annotation's contents
// are consulted only when it has no paragraph.
bool FreeTextTool::IsEmptyText(IPDF_Annot* annotation) const {
    IPDF_Paragraph* paragraph = annotation->GetParagraph();
    const char16_t* text = paragraph ? paragraph->GetText(-1, -1) : annotation->GetContents();
    for (const char16_t* c = text; c && *c; ++c) {
        if (!IsBlank(*c))
            return false;
    }
    return true;
}

// Returns false when ending the edit removes the box, so the caller knows not to use it again.
// This is worked out first, because EndEdit clears both the handle and newBox_.
bool FreeTextTool::FinishEdit() {
    IPDF_Annot* annotation = Editing();
    const bool goes = annotation && newBox_ && IsEmptyText(annotation);
    EndEdit(false);
    return !goes;
}

void FreeTextTool::EndEdit(bool toHand) {
    PageViewItem* item = nullptr;
    // Page item, annotation and the decision to discard are all taken here, since DropEdit empties
    // the members they come from.
    IPDF_Annot* annotation = Editing(&item);
    const bool discard = annotation && newBox_ && IsEmptyText(annotation);
    // Dropped first: what follows tells the handlers, which ask whether the box is edited.
    DropEdit();
    if (discard)
        DiscardEmptyBox(item, annotation);
    else
        RepaintToolPage(item);
    if (toHand) {
        ReturnToHandTool(host_);
        // A key ended the edit: the tool strip shows the hand tool at once.
        RefreshCommandStates(item);
    }
}

void FreeTextTool::DiscardEmptyBox(PageViewItem* item, IPDF_Annot* annotation) {
    DocumentInterface* document = item ? item->GetDocument() : nullptr;
    if (!document)
        return;
    // The steps that made the box and changed it go by what they name, wherever they stand:
    // the box and its steps are as if never made.
    PDSDK_Object* dict = annotation->GetDict();
    UndoManager* undo = document->GetUndoManager();
    if (undo) {
        undo->RemoveSteps([dict](const UndoAction& step) {
            const auto* annotStep = dynamic_cast<const AnnotUndoStep*>(&step);
            return annotStep && annotStep->Names(dict);
        });
    }
    RemoveAnnotation(host_, item, annotation);
    // The modified mark is settled after this call, so nothing done here can set it again
    // afterwards.
    AfterAnnotationsChanged(item, false);
    // Nor does it leave a change: a document that was as saved before the box is so again.
    if (undo && undo->IsAtSavedState())
        document->SetModified(0);
    RefreshCommandStates(item);
}

// Resets the tool's own members and leaves the document alone, so it can be used when the box is
// gone.
void FreeTextTool::DropEdit() {
    blink_.stop();
    caretShown_ = true;
    editing_.Reset();
    newBox_ = false;
    // At -1 both Edit and Selection refuse to work.
    caret_ = -1;
    selectionAnchor_ = -1;
    mouseSelecting_ = false;
    mouseSelectionStart_ = -1;
    pending_ = PendingStyle{};
    pendingBefore_.reset();
    // ResetGesture leaves the Editing state as it finds it, so the change to Idle has to be made
    // here.
    state_ = State::Idle;
    ResetGesture();
}

// Unlike EndEdit it neither removes an empty box nor repaints. The handle is empty by the time the
// hand tool takes over, so an EndEdit reached from there finds no box to act on.
void FreeTextTool::AbandonEdit() {
    DropEdit();
    if (host_.GetCurrentTool() == this)
        ReturnToHandTool(host_);
}

bool FreeTextTool::SelectAllText() {
    IPDF_Annot* annotation = IsEditing() ? Editing() : nullptr;
    IPDF_Paragraph* paragraph = annotation ? annotation->GetParagraph() : nullptr;
    // Cleared before the test, so a refusal also leaves no selection behind.
    selectionAnchor_ = -1;
    if (!paragraph || paragraph->GetCharCount() <= 1)
        return false;
    // With a count of 6 the anchor is 0 and the caret 5; a count of 1 holds nothing to select.
    caret_ = paragraph->GetCharCount() - 1;
    selectionAnchor_ = 0;
    caretShown_ = true;
    blink_.start();
    Repaint();
    return true;
}

bool FreeTextTool::Selection(int* start, int* end) const {
    // An anchor of -1 means no selection, and an anchor at the caret is an empty one. Otherwise
    // the ends are put in order: anchor 7 and caret 3 give 3 to 7. On false the outputs are left
    // untouched.
    if (selectionAnchor_ < 0 || caret_ < 0 || selectionAnchor_ == caret_)
        return false;
    *start = std::min(selectionAnchor_, caret_);
    *end = std::max(selectionAnchor_, caret_);
    return true;
}

void FreeTextTool::SetEditAnchor(int anchor) {
    IPDF_Annot* annotation = Editing();
    // The text may be shorter now than when the index was noted, so it is clamped; without a
    // paragraph it becomes 0.
    caret_ = std::clamp(anchor, 0, LastIndex(annotation ? annotation->GetParagraph() : nullptr));
    selectionAnchor_ = -1;
    Repaint();
}

// The index is taken as it comes, so the caller must pass one that is valid in the paragraph.
// Restarting the timer keeps the caret visible for a full interval after each move.
void FreeTextTool::MoveCaret(int caret) {
    caret_ = caret;
    selectionAnchor_ = -1;
    caretShown_ = true;
    blink_.start();
    Repaint();
}

// Mouse.

int FreeTextTool::OnLButtonDown(PageViewItem* item, uint32_t, IntPoint* point) {
    if (!item || !point || !item->GetDocument())
        return 0;
    switch (state_) {
    case State::Editing: {
        PageViewItem* editingItem = nullptr;
        IPDF_Annot* annotation = Editing(&editingItem);
        const FloatPoint at = item->DeviceToPagePoint(*point);
        // A press outside the text area or on another page ends the edit and is used up by that;
        // it does not begin a new box.
        if (!annotation || item != editingItem || !annotation->HitTestTextArea(at.x, at.y)) {
            EndEdit(true);
            return 1;
        }
        const float place[2] = {at.x, at.y};
        IPDF_Paragraph* paragraph = annotation->GetParagraph();
        // A negative index means that no place in the text was hit, and the caret stays where it
        // was.
        if (const int index = paragraph ? paragraph->HitTestIndex(place) : -1; index >= 0)
            caret_ = index;
        MoveCaret(caret_);
        // A style chosen for the old place is dropped, so typing takes up the style of the text at
        // the new one.
        pending_ = PendingStyle{};
        mouseSelecting_ = true;
        // Noted after the caret has moved, since the drag selects from here.
        mouseSelectionStart_ = caret_;
        return 1;
    }
    case State::CalloutAnchored: {
        // The second click: the box's centre.
        const FloatPoint centre = item_->DeviceToPagePoint(*point);
        const float halfWidth = kTextBoxWidth / 2;
        const float halfHeight = kTextBoxHeight / 2;
        // CreateBox reads press_ as its first corner, so the press is replaced by a corner of the
        // box; anchor_ still holds the first click. A centre at (300, 400) gives the page corners
        // (240, 385) and (360, 415).
        press_ = item_->PageToDevicePoint(FloatPoint{centre.x - halfWidth, centre.y - halfHeight});
        const IntPoint second = item_->PageToDevicePoint(FloatPoint{centre.x + halfWidth, centre.y + halfHeight});
        // ResetGesture clears item_, and the page is still needed for the repaint.
        PageViewItem* page = item_;
        state_ = State::Idle;
        if (CreateBox(second)) {
            IPDF_Annot* annotation = Editing();
            // The pointed-at place is set before the look is built, so the first appearance
            // already has its leader.
            annotation->SetCalloutPoint(anchor_.x, anchor_.y);
            annotation->GenerateAppearance();
            BeginEdit(page, annotation, 0);
        } else {
            ResetGesture();
        }
        RepaintToolPage(page);
        return 1;
    }
    case State::Dragging: return 1;
    case State::Idle: break;
    }
    item_ = item;
    press_ = *point;
    if (kind_.intent == freetext_intent::kCallout) {
        // Gives the preview a place to be drawn before the mouse first moves.
        pointer_ = *point;
        // Kept in page units, so scrolling between the two clicks does not change the place the
        // callout points at.
        anchor_ = item->DeviceToPagePoint(*point);
        state_ = State::CalloutAnchored;
    } else {
        drag_ = *point;
        dragActive_ = true;
        state_ = State::Dragging;
    }
    RepaintToolPage(item);
    return 1;
}

int FreeTextTool::OnMouseMove(PageViewItem* item, uint32_t, IntPoint* point) {
    if (!point)
        return 0;
    ViewHost* view = item ? item->GetViewHost() : nullptr;
    switch (state_) {
    case State::Dragging: {
        // Moves over another page are ignored: the box stays on the page where the drag began.
        if (!dragActive_ || item != item_)
            return 0;
        drag_ = *point;
        IPDF_Annot* annotation = Editing();
        if (!annotation) {
            // Eight pixels in either direction are enough: from (100, 100), the point (107, 107)
            // makes no box yet and (108, 100) does. Later moves only change the rectangle.
            if (std::abs(point->x - press_.x) >= kDragThreshold || std::abs(point->y - press_.y) >= kDragThreshold)
                CreateBox(*point);
        } else {
            SetBoxRect(annotation, *point);
        }
        RepaintToolPage(item_);
        return 1;
    }
    case State::CalloutAnchored:
        if (item != item_)
            return 0;
        pointer_ = *point;
        RepaintToolPage(item_);
        return 1;
    case State::Editing: {
        PageViewItem* editingItem = nullptr;
        IPDF_Annot* annotation = Editing(&editingItem);
        const FloatPoint at = item ? item->DeviceToPagePoint(*point) : FloatPoint{0, 0};
        const bool inside = annotation && item == editingItem && annotation->HitTestTextArea(at.x, at.y);
        if (view && view->GetView())
            view->GetView()->setCursor(inside ? Qt::IBeamCursor : Qt::ArrowCursor);
        // Selecting goes on when the pointer leaves the text area, as long as it stays on the
        // box's page.
        if (!mouseSelecting_ || !annotation || item != editingItem)
            return 1;
        const float place[2] = {at.x, at.y};
        IPDF_Paragraph* paragraph = annotation->GetParagraph();
        if (const int index = paragraph ? paragraph->HitTestIndex(place) : -1; index >= 0)
            caret_ = index;
        // Back at the starting index there is nothing selected: start 4 and caret 4 give -1, while
        // caret 9 selects 4 to 9.
        selectionAnchor_ = mouseSelectionStart_ == caret_ ? -1 : mouseSelectionStart_;
        caretShown_ = true;
        Repaint();
        return 1;
    }
    case State::Idle: break;
    }
    if (view && view->GetView())
        view->GetView()->setCursor(Qt::IBeamCursor);
    return 0;
}

int FreeTextTool::OnLButtonUp(PageViewItem*, uint32_t, IntPoint* point) {
    if (state_ == State::Editing) {
        // Only the dragging stops here; the selection it made remains.
        mouseSelecting_ = false;
        return 1;
    }
    if (state_ != State::Dragging || !dragActive_ || !point)
        return 0;
    dragActive_ = false;
    state_ = State::Idle;
    PageViewItem* item = item_;
    const bool click = std::abs(point->x - press_.x) < kDragThreshold && std::abs(point->y - press_.y) < kDragThreshold;
    // No box exists yet when the pointer never went past the threshold, so the release has to make
    // it.
    if (!Editing()) {
        if (click) {
            const bool typewriter = kind_.intent == freetext_intent::kTypewriter;
            const FloatPoint corner = item->DeviceToPagePoint(press_);
            // The press becomes the upper left corner. For a text box at page point (100, 500) the
            // opposite corner is (220, 470); y is reduced because it grows upward.
            const FloatPoint opposite{corner.x + (typewriter ? kTypewriterWidth : kTextBoxWidth),
                                      corner.y - (typewriter ? kTypewriterHeight : kTextBoxHeight)};
            CreateBox(item->PageToDevicePoint(opposite));
        } else {
            CreateBox(*point);
        }
    }
    IPDF_Annot* annotation = Editing();
    // Creation can fail, for instance when the page has no annotation list; the gesture is then
    // dropped and the release still counts as handled.
    if (!annotation) {
        ResetGesture();
        RepaintToolPage(item);
        return 1;
    }
    // A drag that made a box and came back near its start ends as a click; the rectangle set by
    // the last move is kept then.
    if (!click)
        SetBoxRect(annotation, *point);
    BeginEdit(item, annotation, 0);
    return 1;
}

// Drawing.

int FreeTextTool::DrawOverlay(PageViewItem*, QPainter* painter) {
    if (!painter)
        return 0;
    const QColor accent = theme_color::ToQColor(ThemeManager::GetAccentColor());
    painter->save();
    int drew = 0;
    // The dotted frame is needed only until the box exists.
    if (state_ == State::Dragging && item_ && !Editing()) {
        painter->setPen(QPen(Qt::black, 1, Qt::DotLine));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(QRect(QPoint(press_.x, press_.y), QPoint(drag_.x, drag_.y)).normalized());
        drew = 1;
    } else if (state_ == State::CalloutAnchored && item_) {
        // The box is laid out in page units and so scales with the zoom, while the knee and the
        // cross keep their size in pixels.
        const FloatPoint centre = item_->DeviceToPagePoint(pointer_);
        const IntRect box =
            item_->PageToDeviceRect(FloatRect{centre.x - kTextBoxWidth / 2, centre.y - kTextBoxHeight / 2,
                                              centre.x + kTextBoxWidth / 2, centre.y + kTextBoxHeight / 2});
        const QRect r = QRect(QPoint(box.left, box.top), QPoint(box.right, box.bottom)).normalized();
        const int cx = r.center().x();
        const int cy = r.center().y();
        const QPoint anchor(press_.x, press_.y);
        QPoint knee;
        QPoint end;
        // Picks the side where the leader meets the box. For a box from (200, 100) to (320, 130),
        // the anchor (150, 300) lies left of 190, so the knee is (190, 115) and the end (200,
        // 115). The anchor (260, 40) fails both side tests and uses the top. An anchor at the
        // box's own height goes to the nearer half.
        const bool toLeft = anchor.x() < r.left() - kKneeDistance ||
                            (anchor.x() <= r.right() + kKneeDistance && anchor.y() >= r.top() - kKneeDistance &&
                             anchor.y() <= r.bottom() + kKneeDistance && anchor.x() < cx);
        if (toLeft) {
            knee = QPoint(r.left() - kKneeDistance, cy);
            end = QPoint(r.left(), cy);
        } else if (anchor.x() > r.right() + kKneeDistance ||
                   (anchor.y() >= r.top() - kKneeDistance && anchor.y() <= r.bottom() + kKneeDistance)) {
            knee = QPoint(r.right() + kKneeDistance, cy);
            end = QPoint(r.right(), cy);
        } else if (anchor.y() < r.top() - kKneeDistance) {
            knee = QPoint(cx, r.top() - kKneeDistance);
            end = QPoint(cx, r.top());
        } else {
            knee = QPoint(cx, r.bottom() + kKneeDistance);
            end = QPoint(cx, r.bottom());
        }
        painter->setPen(QPen(Qt::black, 1, Qt::DotLine));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(r);
        painter->drawPolyline(QPolygon({anchor, knee, end}));
        painter->drawLine(anchor - QPoint(kCrossLength / 2, 0), anchor + QPoint(kCrossLength / 2, 0));
        painter->drawLine(anchor - QPoint(0, kCrossLength / 2), anchor + QPoint(0, kCrossLength / 2));
        drew = 1;
    } else if (IsEditing()) {
        PageViewItem* item = nullptr;
        IPDF_Annot* annotation = Editing(&item);
        IPDF_Paragraph* paragraph = annotation ? annotation->GetParagraph() : nullptr;
        if (annotation && item) {
            const PageRect rect = annotation->GetRect();
            const IntRect device = item->PageToDeviceRect(FloatRect{rect.left, rect.bottom, rect.right, rect.top});
            const QRect outline =
                QRect(QPoint(device.left, device.top), QPoint(device.right, device.bottom)).normalized();
            // An outline of a pixel or less in either direction is left out.
            if (outline.width() > 1 && outline.height() > 1) {
                painter->setPen(QPen(accent, 1));
                painter->setBrush(Qt::NoBrush);
                painter->drawRect(outline);
            }
            int start = 0;
            int end = 0;
            if (paragraph && Selection(&start, &end)) {
                painter->setRenderHint(QPainter::Antialiasing, true);
                painter->setPen(Qt::NoPen);
                painter->setBrush(
                    theme_color::ToQColor(theme_color::WithAlpha(ThemeManager::GetAccentColor(), kSelectionAlpha)));
                // A selection can cover several pieces, for instance on different lines, and each
                // is drawn as its own quadrilateral.
                const int count = paragraph->CalcRangeRects(start, end);
                for (int i = 0; i < count; ++i) {
                    float quad[8] = {};
                    if (!paragraph->GetRangeRect(i, quad))
                        continue;
                    QPolygonF polygon;
                    // The eight numbers are x and y pairs: corner 3 is quad[6] and quad[7].
                    for (int corner = 3; corner >= 0; --corner) {
                        const IntPoint p = item->PageToDevicePoint(FloatPoint{quad[2 * corner], quad[2 * corner + 1]});
                        polygon << QPointF(p.x, p.y);
                    }
                    painter->drawPolygon(polygon);
                }
                // Turned off again so the caret is drawn as a sharp line.
                painter->setRenderHint(QPainter::Antialiasing, false);
            }
            float top[2] = {0, 0};
            float bottom[2] = {0, 0};
            if (caretShown_ && paragraph && paragraph->GetCaretPoints(caret_, top, bottom)) {
                const IntPoint a = item->PageToDevicePoint(FloatPoint{top[0], top[1]});
                const IntPoint b = item->PageToDevicePoint(FloatPoint{bottom[0], bottom[1]});
                painter->setPen(QPen(Qt::black, 1));
                painter->drawLine(a.x, a.y, b.x, b.y);
            }
            drew = 1;
        }
    }
    // Pairs with the save above, so a return added in between would leave the caller's painter
    // altered.
    painter->restore();
    return drew;
}

// Keys and text.

int FreeTextTool::OnKeyDown(uint32_t key, uint32_t) {
    if (state_ == State::CalloutAnchored) {
        // Before the second click only Escape is taken, and it cancels the callout; other keys are
        // reported as not handled.
        if (key != kVkEscape)
            return 0;
        PageViewItem* item = item_;
        ResetGesture();
        state_ = State::Idle;
        RepaintToolPage(item);
        return 1;
    }
    if (!IsEditing())
        return 0;
    IPDF_Annot* annotation = Editing();
    IPDF_Paragraph* paragraph = annotation ? annotation->GetParagraph() : nullptr;
    // The box or its text has gone since the last event, so the edit ends and the key is used up.
    if (!paragraph) {
        EndEdit(true);
        return 1;
    }
    int start = 0;
    int end = 0;
    const bool selected = Selection(&start, &end);
    switch (key) {
    case kVkEscape: EndEdit(true); break;
    // Moves start from the caret even when text is selected, and MoveCaret then drops the
    // selection.
    case kVkLeft: MoveCaret(paragraph->MoveIndex(caret_, kPreviousIndex)); break;
    case kVkRight: MoveCaret(paragraph->MoveIndex(caret_, kNextIndex)); break;
    case kVkUp: MoveCaret(paragraph->MoveIndex(caret_, kLineAbove)); break;
    case kVkDown: MoveCaret(paragraph->MoveIndex(caret_, kLineBelow)); break;
    case kVkHome: MoveCaret(paragraph->GetLineStartIndex(caret_)); break;
    case kVkEnd: MoveCaret(paragraph->GetLineEndIndex(caret_)); break;
    case kVkBack:
    case kVkDelete:
        if (selected) {
            Edit([this](IPDF_Paragraph* p, int) { return DeleteSelectedText(p); });
        } else if (key == kVkBack) {
            // Backspace at caret 5 leaves it at 4. At 0 nothing precedes it, and -1 tells Edit to
            // record no step.
            Edit([](IPDF_Paragraph* p, int caret) {
                if (caret <= 0)
                    return -1;
                p->DeleteChar(caret, nullptr);
                return caret - 1;
            });
        } else {
            // Delete removes what follows, so the caret stays; at the last index nothing is left
            // to remove.
            Edit([](IPDF_Paragraph* p, int caret) {
                if (caret >= LastIndex(p))
                    return -1;
                p->DeleteRange(caret, caret + 1, nullptr);
                return caret;
            });
        }
        break;
    case kVkReturn:
        // Enter replaces a selection. If the split fails after text was deleted, the deletion
        // still counts as the change; with no deletion the result is -1.
        Edit([this](IPDF_Paragraph* p, int caret) {
            const int from = DeleteSelectedText(p);
            const int at = from >= 0 ? from : caret;
            return p->SplitAt(at, nullptr) ? p->GetCaretIndex() : from;
        });
        break;
    default: break;
    }
    // While the text is edited every key is the text's.
    return 1;
}

// Returns the start of the removed range, or -1 when nothing was removed. Callers must continue at
// that start, because the caret index they were given refers to the text before the deletion.
int FreeTextTool::DeleteSelectedText(IPDF_Paragraph* paragraph) {
    int start = 0;
    int end = 0;
    if (!Selection(&start, &end))
        return -1;
    selectionAnchor_ = -1;
    const int before = paragraph->GetCharCount();
    end = std::min(end, LastIndex(paragraph));
    paragraph->DeleteRange(start, end, nullptr);
    // Success is judged by the shorter text.
    return paragraph->GetCharCount() < before ? start : -1;
}

int FreeTextTool::OnChar(uint32_t character, uint32_t) {
    if (!IsEditing())
        return 0;
    // Control characters come with the keys that handle them.
    if (character >= 0x20 && character != 0x7F && character <= 0xFFFF)
        InsertCharacter(static_cast<char16_t>(character));
    // Ignored characters count as handled too, such as 0x0D or one above 0xFFFF, which does not
    // fit a single char16_t.
    return 1;
}

// Tries the family chosen for typing, then the form's default in a new empty box, then the font
// before the caret. A family that yields no font for the character falls through to the next
// choice. Null means the character cannot be typed.
IPDF_Font* FreeTextTool::TypingFont(char16_t character, IPDF_Paragraph* paragraph, int caret) {
    PageViewItem* item = nullptr;
    Editing(&item);
    DocumentInterface* document = item ? item->GetDocument() : nullptr;
    IPDF_Document* engine = document ? document->GetPDFDocument() : nullptr;
    if (!engine)
        return nullptr;
    FontList* fonts = host_.GetFontList();
    if (pending_.on && !pending_.font.isEmpty()) {
        if (IPDF_Font* font = NamedFontFor(character, pending_.font, fonts, engine))
            return font;
    }
    const char16_t* present = paragraph->GetText(-1, -1);
    const bool empty = !present || !*present;
    if (newBox_ && empty) {
        if (IPDF_Font* font = NamedFontFor(character, GetFreeTextDefaultStyle(kind_.intent).fontFamily, fonts, engine))
            return font;
    }
    // The new character continues the text before the caret.
    IPDF_Font* caretFont = empty ? nullptr : paragraph->GetFont(std::max(caret - 1, 0));
    return FontForCharacter(character, caretFont, fonts, engine);
}

void FreeTextTool::InsertCharacter(char16_t character) {
    Edit([&](IPDF_Paragraph* p, int caret) {
        const int deleted = DeleteSelectedText(p);
        const int at = deleted >= 0 ? deleted : caret;
        const char16_t* present = p->GetText(-1, -1);
        const bool empty = !present || !*present;
        const int from = std::max(at - 1, 0);
        const FreeTextStyle& defaults = GetFreeTextDefaultStyle(kind_.intent);
        // The style comes from the first source that applies: the one chosen for typing, the
        // form's defaults in a new empty box, the character before the insertion point, or the
        // annotation's own colour at size 12 for an older box that has been emptied.
        uint32_t rgb = 0;
        float size = kDefaultFontSize;
        if (pending_.on) {
            rgb = theme_color::SwapRedBlue(static_cast<uint32_t>(pending_.color));
            size = FontSizeOrDefault(pending_.size);
        } else if (newBox_ && empty) {
            rgb = theme_color::SwapRedBlue(static_cast<uint32_t>(defaults.textColor));
            size = FontSizeOrDefault(defaults.fontSize);
        } else if (!empty) {
            // Only the three colour bytes are kept.
            rgb = p->GetColor(from) & 0xFFFFFF;
            size = FontSizeOrDefault(p->GetFontSize(from));
        } else {
            PageViewItem* item = nullptr;
            IPDF_Annot* annotation = Editing(&item);
            int color = 0;
            if (annotation && annotation->GetColor(&color))
                rgb = theme_color::SwapRedBlue(static_cast<uint32_t>(color));
        }
        IPDF_Font* font = TypingFont(character, p, at);
        const char16_t text[2] = {character, 0};
        // If the insertion fails, a selection already deleted is still a change and has to be
        // recorded; otherwise this is -1.
        if (!font || p->InsertText(at, font, size, rgb, text, 0, 0, 0, nullptr) <= 0)
            return deleted;
        // A character that wraps its line moves to the next one, and the line end takes an
        // index of its own: the paragraph says where the caret stands after it.
        const int after = p->GetCaretIndex();
        // Inserting at 5 normally gives 6. If the paragraph reports 7 after a wrap, 7 is used; a
        // report of 5 or less is not trusted and gives 6.
        return after > at ? after : at + 1;
    });
}

void FreeTextTool::SeedPendingStyle(IPDF_Paragraph* paragraph, int at) {
    // Seeded once, so choices add up: picking a size and then a colour keeps the size.
    if (pending_.on)
        return;
    pending_.on = true;
    pending_.size = FontSizeOrDefault(paragraph->GetFontSize(at));
    pending_.color = static_cast<int>(theme_color::SwapRedBlue(paragraph->GetColor(at) & 0xFFFFFF));
    IPDF_Font* font = paragraph->GetFont(at);
    // An empty name makes TypingFont pass over this choice.
    pending_.font = font ? FromEngine(font->GetPsName()) : QString();
}

void FreeTextTool::ApplyStyleChange(const FreeTextStyleChange& change) {
    PageViewItem* item = nullptr;
    IPDF_Annot* annotation = IsEditing() ? Editing(&item) : nullptr;
    IPDF_Paragraph* paragraph = annotation ? annotation->GetParagraph() : nullptr;
    DocumentInterface* document = item ? item->GetDocument() : nullptr;
    if (!paragraph || !document)
        return;
    const int n = paragraph->GetCharCount();
    int start = 0;
    int end = n - 1;
    const bool selected = n > 0 && Selection(&start, &end);
    if (selected) {
        start = std::max(start, 0);
        end = std::min(end, n - 1);
    } else {
        // Without a selection the change covers the whole text; text styles return further down
        // before using this range.
        start = 0;
        end = n - 1;
    }
    using Kind = FreeTextStyleChange::Kind;
    // Alignment is left out because it acts on the whole text at once and is not a property of the
    // next typed character.
    const bool textStyle =
        change.kind == Kind::kTextColor || change.kind == Kind::kFontFamily || change.kind == Kind::kFontSize;
    if (textStyle) {
        if (n > 0) {
            // The seed comes from the start of the selection, or else from the caret when it lies
            // within the text, or from index 0.
            SeedPendingStyle(paragraph, selected ? start : (caret_ >= 0 && caret_ < n ? caret_ : 0));
        } else if (!pending_.on) {
            // An empty box types in its form's style until told otherwise.
            const FreeTextStyle& defaults = GetFreeTextDefaultStyle(kind_.intent);
            pending_ = PendingStyle{true, defaults.textColor, defaults.fontSize, defaults.fontFamily};
        }
        if (change.kind == Kind::kTextColor)
            pending_.color = change.color;
        else if (change.kind == Kind::kFontSize)
            pending_.size = change.number;
        else
            pending_.font = change.fontFamily;
        // With nothing selected, the choice affects only what is typed next: the text stays as it
        // is and no undo step is made.
        if (!selected)
            return;
    }
    // The caret is returned unchanged and the selection stays, so several styles can be applied in
    // a row.
    Edit([&](IPDF_Paragraph*, int caret) {
        return ApplyStyleToText(annotation, start, end, change, host_.GetFontList(), document->GetPDFDocument()) ? caret
                                                                                                                 : -1;
    });
}

void FreeTextTool::OverlayTypingStyle(FreeTextStyle* style) const {
    PageViewItem* item = nullptr;
    IPDF_Annot* annotation = IsEditing() ? Editing(&item) : nullptr;
    if (!annotation || !style)
        return;
    IPDF_Paragraph* paragraph = annotation->GetParagraph();
    const char16_t* text = paragraph ? paragraph->GetText(-1, -1) : nullptr;
    // Defaults are written first, so a style chosen for typing overrides them below. Fields
    // without a value keep what the caller had put in.
    if (newBox_ && (!text || !*text)) {
        const FreeTextStyle& defaults = GetFreeTextDefaultStyle(kind_.intent);
        style->textColor = defaults.textColor;
        style->fontSize = defaults.fontSize;
        style->fontFamily = defaults.fontFamily;
    }
    if (!pending_.on)
        return;
    style->textColor = pending_.color;
    if (pending_.size > kUnsetFontSize)
        style->fontSize = pending_.size;
    if (!pending_.font.isEmpty())
        style->fontFamily = pending_.font;
}

// The state before the change is captured first and the one after it last, with the new appearance
// built in between. A change that ends on an empty line is held back and joined to the next
// recorded one.
template <typename Change>
void FreeTextTool::Edit(Change change) {
    PageViewItem* item = nullptr;
    IPDF_Annot* annotation = Editing(&item);
    DocumentInterface* document = item ? item->GetDocument() : nullptr;
    IPDF_Paragraph* paragraph = annotation ? annotation->GetParagraph() : nullptr;
    if (!paragraph || !document || caret_ < 0)
        return;
    const bool pending = pendingBefore_ != nullptr;
    // Ownership passes to this pointer either way, so an early return frees the state unless it is
    // handed back.
    FreeTextStatePtr before(pending ? pendingBefore_.release() : annotation->GetFreeTextState());
    const int anchorBefore = pending ? pendingAnchor_ : caret_;
    const int caret = change(paragraph, caret_);
    if (caret < 0) {
        // A failed change must not lose the held-back start, or the empty line would be missing
        // from undo.
        pendingBefore_ = pending ? std::move(before) : nullptr;
        return;
    }
    // Start and end coincide on an empty line. Enter after "abc" stops here with anchor 3; typing
    // "d" then records one step leading from "abc" to both lines.
    if (paragraph->GetLineCount() > 1 && paragraph->GetLineStartIndex(caret) == paragraph->GetLineEndIndex(caret)) {
        pendingBefore_ = std::move(before);
        pendingAnchor_ = anchorBefore;
        MoveCaret(caret);
        return;
    }
    annotation->GenerateAppearance();
    // The paragraph is fetched again, since rebuilding the look may have changed it, and the caret
    // is held within its range.
    caret_ = std::clamp(caret, 0, LastIndex(annotation->GetParagraph()));
    FreeTextStatePtr after(annotation->GetFreeTextState());
    if (UndoManager* undo = document->GetUndoManager())
        undo->AddAction(
            new AnnotFreeTextEditUndo(host_, editing_, anchorBefore, caret_, std::move(before), std::move(after)));
    caretShown_ = true;
    blink_.start();
    AfterAnnotationsChanged(item, true);
    RefreshCommandStates(item);
    RefreshStyleBar();
}

// The edit goes on after this call. Recorded changes are in the annotation already, so what
// remains is to check that the box still exists and bring the caret back into range.
void FreeTextTool::CommitEdit() {
    if (!IsEditing())
        return;
    IPDF_Annot* annotation = Editing();
    if (!annotation || !annotation->GetParagraph()) {
        AbandonEdit();
        return;
    }
    SetEditAnchor(caret_);
    caretShown_ = true;
    blink_.start();
}
