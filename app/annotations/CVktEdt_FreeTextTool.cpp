/*
 * Runs the typing session inside a free text annotation: caret, keys, characters and undo.
 * StartTextEditing stores a reference to the annotation and starts the blinking; input methods
 * then resolve that reference each time and move the caret or change the paragraph. Text changes
 * go through Edit, which takes the state before and after and records one undo action.
 * EndTextEditing closes the session and may switch back to the hand tool.
 */
#include "annotations/CVktEdt_FreeTextTool.h"

#include <QPainter>
#include <QWidget>

#include <algorithm>

#include "IPDF_Annot.h"
#include "IPDF_Document.h"
#include "IPDF_Paragraph.h"
#include "annotations/AnnotCommandStates.h"
#include "annotations/AnnotEdits.h"
#include "annotations/AnnotUndo.h"
#include "annotations/TextBoxText.h"
#include "base/host/iVktEdt_AppHost.h"
#include "base/host/iVktEdt_Document.h"
#include "view/CVktEdt_PDFView.h"
#include "view/InputCodes.h"
#include "view/PageViewItem.h"
#include "document/UndoManager.h"
#include "view/iVktEdt_ViewHost.h"

namespace {

constexpr char kHandTool[] = "Hand";
// Steps of IPDF_Paragraph::MoveIndex.
constexpr int kPreviousIndex = -1;
constexpr int kNextIndex = 1;
constexpr int kLineAbove = -2;
constexpr int kLineBelow = 2;

// The highest caret index is one less than the character count: a count of 6 gives 5. An empty or
// missing paragraph gives 0, so the result can serve as the upper limit of a clamp.
int LastIndex(IPDF_Paragraph* paragraph) { return paragraph ? std::max(paragraph->GetCharCount() - 1, 0) : 0; }

}  // namespace

CVktEdt_FreeTextTool::CVktEdt_FreeTextTool(iVktEdt_AppHost& host) : host_(host) {
    blink_.setInterval(kCaretBlinkMs);
    QObject::connect(&blink_, &QTimer::timeout, [this] {
        caretShown_ = !caretShown_;
        Repaint();
    });
}

// activation_ is cleared first. Otherwise EndTextEditing could see the one-annotation mode and ask
// the host for another tool while this one is already being left.
void CVktEdt_FreeTextTool::Deactivate(iVktEdt_Tool*) {
    activation_ = 0;
    EndTextEditing();
}

// Accepts only a free text annotation that has a paragraph and can be referenced; otherwise it
// returns false and no caret is started. On success the annotation is selected and the caret
// stands at the end of the text.
bool CVktEdt_FreeTextTool::StartTextEditing(PageViewItem* item, IPDF_Annot* annotation) {
    if (!item || !annotation || annotation->GetType() != kAnnotFreeText)
        return false;
    IPDF_Paragraph* paragraph = annotation->GetParagraph();
    if (!paragraph)
        return false;
    editing_ = AnnotRef::Of(item, annotation);
    if (editing_.IsEmpty())
        return false;
    SelectAnnotation(item, annotation, false);
    caret_ = LastIndex(paragraph);
    caretShown_ = true;
    blink_.start();
    Repaint();
    return true;
}

void CVktEdt_FreeTextTool::EndTextEditing() {
    if (!IsEditing())
        return;
    // Repaint finds the view through editing_, so it has to come before the reset, or the caret
    // would stay on the screen.
    Repaint();
    editing_.Reset();
    pendingBefore_.reset();
    blink_.stop();
    // The mode is cleared and the session already ended before the tool is switched, so a
    // Deactivate that arrives during the switch finds nothing left to do.
    if (activation_ == kForOneAnnotation) {
        activation_ = 0;
        host_.SetCurrentToolByName(kHandTool, 0);
    }
}

void CVktEdt_FreeTextTool::SetEditAnchor(int anchor) {
    IPDF_Annot* annotation = Editing();
    // An anchor outside the text is pulled to its nearest end; if the annotation is gone, the
    // caret becomes 0.
    caret_ = std::clamp(anchor, 0, LastIndex(annotation ? annotation->GetParagraph() : nullptr));
    Repaint();
}

void CVktEdt_FreeTextTool::Repaint() {
    PageViewItem* item = editing_.FindPageItem();
    if (iVktEdt_ViewHost* view = item ? item->GetViewHost() : nullptr)
        view->InvalidateView();
}

// A click inside the edited annotation moves the caret, or leaves it where it is when the
// paragraph reports no index. A click elsewhere, also on another page, ends the editing. Both are
// consumed, so the click that ends the session does nothing more.
int CVktEdt_FreeTextTool::OnLButtonDown(PageViewItem* item, uint32_t, IntPoint* point) {
    if (!IsEditing())
        return 0;
    PageViewItem* editingItem = nullptr;
    IPDF_Annot* annotation = Editing(&editingItem);
    if (annotation && item == editingItem && point) {
        const FloatPoint at = item->DeviceToPagePoint(*point);
        if (annotation->HitTest(at.x, at.y)) {
            const float place[2] = {at.x, at.y};
            IPDF_Paragraph* paragraph = annotation->GetParagraph();
            const int index = paragraph ? paragraph->HitTestIndex(place) : -1;
            if (index >= 0)
                MoveCaret(index);
            return 1;
        }
    }
    EndTextEditing();
    return 1;
}

// Shows the text cursor over the edited annotation and the arrow elsewhere. The move is consumed
// during editing even when there is no view to set a cursor on.
int CVktEdt_FreeTextTool::OnMouseMove(PageViewItem* item, uint32_t, IntPoint* point) {
    if (!IsEditing())
        return 0;
    PageViewItem* editingItem = nullptr;
    IPDF_Annot* annotation = Editing(&editingItem);
    iVktEdt_ViewHost* view = item ? item->GetViewHost() : nullptr;
    if (view && view->GetView() && point) {
        const FloatPoint at = item->DeviceToPagePoint(*point);
        const bool inside = annotation && item == editingItem && annotation->HitTest(at.x, at.y);
        view->GetView()->setCursor(inside ? Qt::IBeamCursor : Qt::ArrowCursor);
    }
    return 1;
}

// Draws the caret as a line between two page points converted to the device. It uses the edited
// annotation's page item, not the one passed in, and returns 0 in the hidden half of the blink.
int CVktEdt_FreeTextTool::DrawOverlay(PageViewItem*, QPainter* painter) {
    PageViewItem* item = nullptr;
    IPDF_Annot* annotation = Editing(&item);
    IPDF_Paragraph* paragraph = annotation ? annotation->GetParagraph() : nullptr;
    float top[2] = {0, 0};
    float bottom[2] = {0, 0};
    if (!painter || !caretShown_ || !paragraph || !paragraph->GetCaretPoints(caret_, top, bottom))
        return 0;
    const IntPoint a = item->PageToDevicePoint(FloatPoint{top[0], top[1]});
    const IntPoint b = item->PageToDevicePoint(FloatPoint{bottom[0], bottom[1]});
    painter->save();
    painter->setPen(QPen(Qt::black, 1));
    painter->drawLine(a.x, a.y, b.x, b.y);
    painter->restore();
    return 1;
}

void CVktEdt_FreeTextTool::MoveCaret(int caret) {
    caret_ = caret;
    caretShown_ = true;
    // Starting a running timer begins its interval anew, so the caret stays visible for a full
    // interval after each move.
    blink_.start();
    Repaint();
}

int CVktEdt_FreeTextTool::OnKeyDown(uint32_t key, uint32_t) {
    if (!IsEditing())
        return 0;
    IPDF_Annot* annotation = Editing();
    IPDF_Paragraph* paragraph = annotation ? annotation->GetParagraph() : nullptr;
    // The annotation or its paragraph is no longer there, so the session ends and the key is still
    // consumed.
    if (!paragraph) {
        EndTextEditing();
        return 1;
    }
    switch (key) {
    case kVkEscape: EndTextEditing(); break;
    case kVkLeft: MoveCaret(paragraph->MoveIndex(caret_, kPreviousIndex)); break;
    case kVkRight: MoveCaret(paragraph->MoveIndex(caret_, kNextIndex)); break;
    case kVkUp: MoveCaret(paragraph->MoveIndex(caret_, kLineAbove)); break;
    case kVkDown: MoveCaret(paragraph->MoveIndex(caret_, kLineBelow)); break;
    case kVkHome: MoveCaret(paragraph->GetLineStartIndex(caret_)); break;
    case kVkEnd: MoveCaret(paragraph->GetLineEndIndex(caret_)); break;
    case kVkBack:
        // The callbacks given to Edit return the new caret, or -1 when nothing was changed.
        // Backspace at index 0 has nothing before it and returns -1; at 4 it deletes and moves to
        // 3.
        Edit([](IPDF_Paragraph* p, int caret) {
            if (caret <= 0)
                return -1;
            p->DeleteChar(caret, nullptr);
            return caret - 1;
        });
        break;
    case kVkDelete:
        Edit([](IPDF_Paragraph* p, int caret) {
            // At the last index there is nothing after the caret to delete. Elsewhere the caret
            // keeps its index, as the following text closes up to it.
            if (caret >= LastIndex(p))
                return -1;
            p->DeleteRange(caret, caret + 1, nullptr);
            return caret;
        });
        break;
    case kVkReturn:
        Edit([](IPDF_Paragraph* p, int caret) { return p->SplitAt(caret, nullptr) ? p->GetCaretIndex() : -1; });
        break;
    default: break;
    }
    // While the text is edited every key is the text's.
    return 1;
}

int CVktEdt_FreeTextTool::OnChar(uint32_t character, uint32_t) {
    if (!IsEditing())
        return 0;
    // Control characters come with the keys that handle them.
    if (character >= 0x20 && character != 0x7F && character <= 0xFFFF)
        InsertCharacter(static_cast<char16_t>(character));
    return 1;
}

// Inserts one character at the caret through Edit and moves the caret past it. Without a font, or
// when the insertion reports nothing inserted, the callback returns -1 and no undo action is made.
void CVktEdt_FreeTextTool::InsertCharacter(char16_t character) {
    PageViewItem* item = nullptr;
    IPDF_Annot* annotation = Editing(&item);
    iVktEdt_Document* document = item ? item->GetDocument() : nullptr;
    IPDF_Document* engine = document ? document->GetPDFDocument() : nullptr;
    if (!annotation || !engine)
        return;
    Edit([&](IPDF_Paragraph* p, int caret) {
        // The new character takes the style of the one before the caret.
        const int from = std::max(caret - 1, 0);
        const char16_t* present = p->GetText(-1, -1);
        TextBoxStyle style = DefaultTextBoxStyle(annotation, engine);
        if (present && *present) {
            if (IPDF_Font* font = p->GetFont(from))
                style.font = font;
            if (p->GetFontSize(from) > 0)
                style.size = p->GetFontSize(from);
            style.rgb = p->GetColor(from) & 0xFFFFFF;
        }
        IPDF_Font* font = style.font;
        const float size = style.size;
        const uint32_t color = style.rgb;
        const char16_t text[2] = {character, 0};
        if (!font || p->InsertText(caret, font, size, color, text, 0, 0, 0, nullptr) <= 0)
            return -1;
        return caret + 1;
    });
}

// Applies one change to the paragraph and turns it into an undo action. The state before is taken
// ahead of the change, or carried over from a pending edit together with that edit's caret. The
// annotation is resolved again on each call, and nothing happens if it, its paragraph or its
// document is missing.
template <typename Change>
void CVktEdt_FreeTextTool::Edit(Change change) {
    PageViewItem* item = nullptr;
    IPDF_Annot* annotation = Editing(&item);
    iVktEdt_Document* document = item ? item->GetDocument() : nullptr;
    IPDF_Paragraph* paragraph = annotation ? annotation->GetParagraph() : nullptr;
    if (!paragraph || !document)
        return;
    const bool pending = pendingBefore_ != nullptr;
    FreeTextStatePtr before(pending ? pendingBefore_.release() : annotation->GetFreeTextState());
    const int anchorBefore = pending ? pendingAnchor_ : caret_;
    const int caret = change(paragraph, caret_);
    // Nothing changed. A pending state goes back to wait for the next edit, and pendingAnchor_
    // still holds its caret; a state taken just now is dropped.
    if (caret < 0) {
        pendingBefore_ = pending ? std::move(before) : nullptr;
        return;
    }
    // The caret stands on an empty line of a text with several lines, so the appearance and the
    // undo action wait. If Return at 5 leads to an empty line at 6 and a letter is then typed, the
    // caret ends at 7 and one undo action covers both, with 5 as the caret before.
    if (paragraph->GetLineCount() > 1 && paragraph->GetLineStartIndex(caret) == paragraph->GetLineEndIndex(caret)) {
        pendingBefore_ = std::move(before);
        pendingAnchor_ = anchorBefore;
        MoveCaret(caret);
        return;
    }
    annotation->GenerateAppearance();
    // The paragraph is fetched again after the appearance is generated, and the caret is limited
    // to its present length before it goes into the undo action.
    caret_ = std::clamp(caret, 0, LastIndex(annotation->GetParagraph()));
    FreeTextStatePtr after(annotation->GetFreeTextState());
    document->GetUndoManager()->AddAction(
        new AnnotFreeTextEditUndo(host_, editing_, anchorBefore, caret_, std::move(before), std::move(after)));
    caretShown_ = true;
    blink_.start();
    AfterAnnotationsChanged(item, true);
    RefreshCommandStates(item);
}

// Does not end a running session: it only brings the caret back into range and repaints. The
// session ends here just when the annotation or its paragraph can no longer be found.
void CVktEdt_FreeTextTool::CommitEdit() {
    if (!IsEditing())
        return;
    IPDF_Annot* annotation = Editing();
    if (!annotation || !annotation->GetParagraph()) {
        EndTextEditing();
        return;
    }
    SetEditAnchor(caret_);
}
