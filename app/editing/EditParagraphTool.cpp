#include "editing/EditParagraphTool.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QMessageBox>
#include <QScopeGuard>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "IPDF_Font.h"
#include "IPDF_Page.h"
#include "IPDF_PageObject.h"
#include "IPDF_Paragraph.h"
#include "base/fonts/FontList.h"
#include "base/host/AppHostCore.h"
#include "base/host/AppHost.h"
#include "base/host/DocumentInterface.h"
#include "document/UndoActionGroup.h"
#include "document/UndoManager.h"
#include "editing/PageContentCommit.h"
#include "editing/PageObjectUndo.h"
#include "editing/ParagraphUndo.h"
#include "editing/TextFormatBar.h"
#include "base/lang/LanguageLayer.h"
#include "base/resources/EditStringTable.h"
#include "base/resources/StringTable.h"
#include "ui/kit/ToastTip.h"
#include "view/InputCodes.h"
#include "view/PdfView.h"
#include "view/PageViewItem.h"
#include "view/PermissionGate.h"
#include "view/ViewHost.h"
#include "platform/shell/FileManager.h"

namespace {

// How far from a side's middle a press still takes the side's grip, in pixels.
constexpr int kGripReach = 6;
// How far outside the current paragraph's frame a press still grabs it to move it, in pixels.
constexpr int kMoveBandReach = 14;
constexpr char kHandTool[] = "Hand";
// A press that moves less than this many pixels is a click, not a drag.
constexpr int kDragThreshold = 3;

// The font's face as the font list names it; a subset's tag ("ABCDEF+") is left out. Without a
// font, the list's face for the user's code page.
QString FontNameOf(FontList* fonts, IPDF_Font* font) {
    if (!font)
        return fonts ? fonts->DefaultFontForCodePage() : QString();
    const char16_t* postscript = font->GetPsName();
    QString name = postscript ? QString::fromStdU16String(postscript) : QString();
    if (const int plus = name.indexOf(QLatin1Char('+')); plus >= 0)
        name = name.mid(plus + 1);
    const int listed = fonts ? fonts->FindByName(name) : -1;
    return listed >= 0 ? fonts->EntryAt(listed).faceName : name;
}

// A paragraph or object step of the page, or a group holding one.
bool IsContentStepOfPage(const UndoAction& step, int pageIndex) {
    if (const auto* group = dynamic_cast<const UndoActionGroup*>(&step))
        return group->HasStep([pageIndex](const UndoAction& inner) { return IsContentStepOfPage(inner, pageIndex); });
    const auto* edit = dynamic_cast<const ParagraphUndo*>(&step);
    const auto* typing = dynamic_cast<const TypingUndo*>(&step);
    return (edit && edit->PageIndex() == pageIndex) || (typing && typing->PageIndex() == pageIndex) ||
           IsObjectStepOfPage(step, pageIndex);
}

PageViewItem* ItemOf(DocumentInterface* document, int index) {
    return dynamic_cast<PageViewItem*>(document->GetPageObject(index));
}

}  // namespace

EditParagraphTool::EditParagraphTool()
    : showInFolder_(platform::ShowInFolder), showExportError_([this](const QString& text) {
          ViewHost* host = picked_.item ? picked_.item->GetViewHost() : nullptr;
          QMessageBox::warning(host ? host->GetView() : nullptr, LoadLangString(strings::kImageExport), text);
      }) {}

EditParagraphTool::~EditParagraphTool() {
    delete formatBar_.data();
    delete imageBar_.data();
}

void EditParagraphTool::SetHost(AppHost* host) {
    host_ = host;
    broadcast_ = std::make_unique<TextFormatBroadcast>(dynamic_cast<AppHostCore*>(host), *this);
}

void EditParagraphTool::Release() {
    DropParagraphFocus();
    HideFormatBar();
}

DocumentInterface* EditParagraphTool::ActiveDocument() { return host_ ? host_->GetActiveDocument() : nullptr; }

void EditParagraphTool::AnalyseShownPages(DocumentInterface* document) {
    ViewHost* view = nullptr;
    for (int i = 0; i < document->GetPageCount(); ++i) {
        PageViewItem* item = ItemOf(document, i);
        if (!item || !item->IsVisible())
            continue;
        item->GetStructAnalyser();
        view = item->GetViewHost();
    }
    if (view)
        view->InvalidateView();
}

void EditParagraphTool::Activate(int argument) {
    addTextMode_ = argument == kActivateAddText;
    DocumentInterface* document = ActiveDocument();
    if (!document)
        return;
    // Every way in (the Edit tab, the home page's Edit PDF, dropped images) asks for the
    // permission password when the document allows no changes; refused, nothing is edited.
    if (!EnsureDocumentRight(document, DocumentRight::Modify, nullptr)) {
        host_->SetCurrentToolByName(kHandTool, 1);
        return;
    }
    document->ClearSelection();
    AnalyseShownPages(document);
}

void EditParagraphTool::Deactivate(ToolInterface*) {
    // The next tool's pointer, not this tool's last shape.
    if (cursorView_)
        cursorView_->unsetCursor();
    DropParagraphFocus();
    DropPickedObject();
    ClearMarks();
    HideFormatBar();
    hover_ = nullptr;
    addTextMode_ = false;
    if (DocumentInterface* document = ActiveDocument()) {
        document->ClearSelection();
        if (PageViewItem* first = document->GetPageCount() > 0 ? ItemOf(document, 0) : nullptr) {
            first->HideCaret();
            if (ViewHost* view = first->GetViewHost())
                view->InvalidateView();
        }
    }
}

void EditParagraphTool::DropParagraphFocus() {
    PageViewItem* item = state_.item;
    if (item)
        item->HideCaret();
    state_.Reset();
    typed_.Clear();
    typing_ = TypingRun();
    HideFormatBar();
    if (item)
        CommitPageEdits(*item);
}

// Undo and redo replay records through the paragraphs; the caret may point anywhere now.
void EditParagraphTool::CommitEdit() {
    if (picked_.item && !PickedObject())
        DropPickedObject();
    else if (picked_.item)
        ShowImageBar();
    if (state_.item)
        state_.item->HideCaret();
    state_.Reset();
    typing_ = TypingRun();
    hover_ = nullptr;
    HideFormatBar();
}

void EditParagraphTool::OnViewActivated(DocumentInterface* document) {
    if (document && host_ && host_->GetCurrentTool() == this)
        AnalyseShownPages(document);
    hover_ = nullptr;
}

void EditParagraphTool::OnDocDeactivated(DocumentInterface*) {
    DropParagraphFocus();
    DropPickedObject();
    ClearMarks();
    hover_ = nullptr;
}

void EditParagraphTool::OnDocumentClosing(DocumentInterface* document) {
    if (state_.item && state_.item->GetDocument() == document)
        DropParagraphFocus();
    if (picked_.item && picked_.item->GetDocument() == document)
        DropPickedObject();
    if (marked_.item && marked_.item->GetDocument() == document)
        ClearMarks();
    hover_ = nullptr;
    toldUndoEndsAtSave_.erase(document);
    if (document)
        fonts_.Forget(document->GetPDFDocument());
}

// Every page with edits is written before the file is, the current paragraph's included, and
// the faces typed in are cut down to what was typed; the caret stays where it is.
void EditParagraphTool::OnBeforeSave(DocumentInterface* document) {
    savingPages_.clear();
    if (!document)
        return;
    for (int i = 0; i < document->GetPageCount(); ++i) {
        PageViewItem* item = ItemOf(document, i);
        if (!item || !item->HasPage())
            continue;
        CommitPageEdits(*item);
        IPDF_Page* page = item->GetPage();
        SavingPage saving{i, page->GetPageDict(), {}};
        for (int k = 0; k < page->CountObjects(); ++k) {
            if (IPDF_PageObject* object = page->GetObject(k); object && object->GetUserData() != 0)
                saving.ids.emplace_back(k, object->GetUserData());
        }
        savingPages_.push_back(std::move(saving));
    }
    fonts_.CutForSave(document->GetPDFDocument());
}

// A page the file was not read back in under keeps its paragraphs and objects, so every edit
// stays undoable. Under a page that was read back in, paragraphs and objects are new: the
// steps that changed them could no longer take anything back (and their copies belong to the
// file as it was), so they are let go, the paragraphs are found anew and the user is told.
void EditParagraphTool::OnAfterSave(DocumentInterface* document) {
    std::vector<SavingPage> saved;
    saved.swap(savingPages_);
    if (!document)
        return;
    bool reread = false;
    int stepsDropped = 0;
    QWidget* view = nullptr;
    for (const SavingPage& page : saved) {
        PageViewItem* item = ItemOf(document, page.index);
        IPDF_Page* now = item ? item->GetPage() : nullptr;
        if (!now)
            continue;
        // Objects read in anew carry no ids: one id not found tells as much as a new page.
        const bool objectsKept = std::all_of(page.ids.begin(), page.ids.end(), [now](const auto& entry) {
            return FindObjectById(now, entry.second) != nullptr;
        });
        if (now->GetPageDict() == page.dict && objectsKept)
            continue;
        reread = true;
        if (state_.item == item) {
            item->HideCaret();
            state_.Reset();
            HideFormatBar();
        }
        if (picked_.item == item)
            DropPickedObject();
        if (marked_.item == item)
            ClearMarks();
        item->DropStructAnalyser();
        stepsDropped += document->GetUndoManager()->RemoveSteps(
            [index = page.index](const UndoAction& step) { return IsContentStepOfPage(step, index); });
        if (!view && item->GetViewHost())
            view = item->GetViewHost()->GetView();
    }
    hover_ = nullptr;
    if (reread && host_ && host_->GetCurrentTool() == this)
        AnalyseShownPages(document);
    // The user learns once per document why Undo no longer reaches those edits: nothing went
    // wrong.
    if (stepsDropped > 0 && view && toldUndoEndsAtSave_.insert(document).second)
        ShowUndoEndsAtSave(*view);
}

void EditParagraphTool::ShowUndoEndsAtSave(QWidget& view) {
    constexpr int kToastMs = 4000;
    constexpr int kToastHeight = 36;
    auto* toast = new ToastTip(LoadLangString(strings::kEditsUndoEndAtSave), &view);
    toast->setObjectName(QStringLiteral("UndoEndsAtSaveTip"));
    toast->ShowAtBottomFor(kToastMs, kToastHeight);
    QTimer::singleShot(kToastMs + 500, toast, &QObject::deleteLater);
}

IPDF_Paragraph* EditParagraphTool::ParagraphAt(PageViewItem* item, IntPoint point) {
    IPDF_LogicalStructAnalyser* analyser = item ? item->GetStructAnalyser() : nullptr;
    return analyser ? analyser->GetParagraphAtPoint(item->DeviceToPagePoint(point)) : nullptr;
}

int EditParagraphTool::CaretIndexAt(PageViewItem* item, IntPoint point) {
    const FloatPoint at = item->DeviceToPagePoint(point);
    const float xy[2] = {at.x, at.y};
    return state_.paragraph->HitTestIndex(xy);
}

IntRect EditParagraphTool::DeviceBox(PageViewItem* item, IPDF_Paragraph* paragraph) {
    float quad[8];
    paragraph->GetBBox(quad);
    return item->PageToDeviceRect(FloatRect{quad[0], quad[1], quad[2], quad[5]});
}

int EditParagraphTool::GripAt(PageViewItem* item, IntPoint point) {
    if (!state_.paragraph || item != state_.item)
        return -1;
    const IntRect box = DeviceBox(item, state_.paragraph);
    const int middle = box.bottom - (box.bottom - box.top) / 2;
    if (std::abs(point.y - middle) > kGripReach)
        return -1;
    if (std::abs(point.x - box.left) <= kGripReach)
        return 0;
    if (std::abs(point.x - box.right) <= kGripReach)
        return 1;
    return -1;
}

int EditParagraphTool::OnLButtonDown(PageViewItem* item, uint32_t flags, IntPoint* point) {
    if (!item || !point || !item->GetDocument())
        return 0;
    pressPoint_ = lastPoint_ = *point;
    buttonDown_ = true;
    allSelected_ = false;
    typing_ = TypingRun();
    moveFlags_ = flags;
    // Ctrl+click adds the image or path under the pointer to the marked objects, or takes it out.
    if ((flags & kMkControl) && ToggleMark(item, *point)) {
        state_.gesture = -1;
        return 1;
    }
    // The picked object's frame and handles are reachable even where other content covers it.
    if (PressPickedFrame(item, *point))
        return 1;
    if (const int grip = GripAt(item, *point); grip >= 0) {
        state_.gesture = 3;
        state_.grip = grip;
        return 1;
    }
    if (OnMoveBand(item, *point)) {
        state_.gesture = 2;
        item->HideCaret();
        HideFormatBar();
        return 1;
    }
    // A press on marked content, paragraphs included, moves all of it.
    if (PressMarked(item, *point))
        return 1;
    IPDF_Paragraph* paragraph = ParagraphAt(item, *point);
    if (!paragraph && addTextMode_) {
        DropParagraphFocus();
        IPDF_LogicalStructAnalyser* analyser = item->GetStructAnalyser();
        constexpr float kNewBoxWidth = 200;
        constexpr float kNewBoxHeight = 20;
        paragraph = analyser ? analyser->CreateParagraph(item->DeviceToPagePoint(*point), kNewBoxWidth, kNewBoxHeight)
                             : nullptr;
        addTextMode_ = false;
    }
    if (!paragraph) {
        DropParagraphFocus();
        ClearMarks();
        if (PressObject(item, *point))
            return 1;
        // Away from everything: a marquee starts.
        state_.item = item;
        state_.gesture = 6;
        Repaint();
        return 1;
    }
    ClearMarks();
    DropPickedObject();
    if (paragraph != state_.paragraph) {
        DropParagraphFocus();
        state_.item = item;
        state_.paragraph = paragraph;
    }
    const int index = CaretIndexAt(item, *point);
    const bool extend = (flags & kMkShift) && state_.caret >= 0;
    state_.caret = index;
    state_.next = NextTextFormat();
    if (!extend)
        state_.anchor = index;
    state_.gesture = 4;
    ShowCaret();
    ShowFormatBar();
    Repaint();
    return 1;
}

int EditParagraphTool::OnMouseMove(PageViewItem* item, uint32_t, IntPoint* point) {
    if (!item || !point)
        return 0;
    if (!buttonDown_) {
        IPDF_Paragraph* hovered = ParagraphAt(item, *point);
        if (hovered != hover_) {
            hover_ = hovered;
            Repaint();
        }
        UpdateCursor(item, *point);
        return 1;
    }
    lastPoint_ = *point;
    if (state_.gesture == 2 || state_.gesture == 3 || state_.gesture >= 5) {
        Repaint();
        return 1;
    }
    if (state_.gesture == 4 && state_.paragraph && item == state_.item) {
        const int index = CaretIndexAt(item, *point);
        if (index != state_.caret) {
            state_.caret = index;
            ShowCaret();
            Repaint();
        }
    }
    return 1;
}

int EditParagraphTool::OnLButtonUp(PageViewItem* item, uint32_t flags, IntPoint* point) {
    if (!buttonDown_)
        return 0;
    buttonDown_ = false;
    // The shape follows what the release left under the pointer.
    const auto updateCursor = qScopeGuard([this, item, point] {
        if (point)
            UpdateCursor(item, *point);
    });
    if (point && state_.gesture == 3)
        FinishBoxGesture(*point);
    else if (point && state_.gesture == 2)
        FinishParagraphMove(*point);
    else if (point && state_.gesture == 5)
        FinishObjectMove(*point);
    else if (point && state_.gesture == 6)
        FinishMarquee(*point);
    else if (point && state_.gesture == 7)
        FinishGroupMove(*point);
    else if (point && (state_.gesture == 8 || state_.gesture == 9))
        FinishFrameDrag(*point, flags);
    return 1;
}

void EditParagraphTool::FinishBoxGesture(IntPoint point) {
    state_.gesture = 4;
    if (std::abs(point.x - pressPoint_.x) < kDragThreshold || !state_.paragraph)
        return;
    const float delta = state_.item->DeviceToPagePoint(pressPoint_).x - state_.item->DeviceToPagePoint(point).x;
    const int edge = state_.grip;
    IPDF_Paragraph* paragraph = state_.paragraph;
    RecordEdit(para_edit::kWidth, QStringLiteral("Resize Paragraph"), page_change::kParagraphs,
               [paragraph, edge, delta](IPDF_ParaUndoItem* undo) {
                   paragraph->ResizeWidth(edge, delta, undo);
                   return true;
               });
    ShowCaret();
}

bool EditParagraphTool::OnMoveBand(PageViewItem* item, IntPoint point) {
    if (!state_.paragraph || item != state_.item || state_.paragraph->GetLayoutFlag())
        return false;
    const IntRect box = DeviceBox(item, state_.paragraph);
    const QRect frame = QRect(QPoint(box.left, box.top), QPoint(box.right, box.bottom)).normalized();
    const QPoint at(point.x, point.y);
    return !frame.contains(at) &&
           frame.adjusted(-kMoveBandReach, -kMoveBandReach, kMoveBandReach, kMoveBandReach).contains(at);
}

// The paragraph moves by the drag as one step; a press without a drag moves nothing.
void EditParagraphTool::FinishParagraphMove(IntPoint point) {
    state_.gesture = 4;
    if ((std::abs(point.x - pressPoint_.x) < kDragThreshold && std::abs(point.y - pressPoint_.y) < kDragThreshold) ||
        !state_.paragraph) {
        ShowCaret();
        ShowFormatBar();
        return;
    }
    const FloatPoint from = state_.item->DeviceToPagePoint(pressPoint_);
    const FloatPoint to = state_.item->DeviceToPagePoint(point);
    IPDF_Paragraph* paragraph = state_.paragraph;
    RecordEdit(para_edit::kMove, QStringLiteral("Move Paragraph"), page_change::kParagraphs,
               [paragraph, from, to](IPDF_ParaUndoItem* undo) {
                   paragraph->Move(to.x - from.x, to.y - from.y, undo);
                   return true;
               });
    ShowCaret();
    ShowFormatBar();
}

// A double click selects the word under the pointer (the word the character after the caret
// belongs to, else the one before it); typing goes on in the paragraph.
int EditParagraphTool::OnLButtonDblClk(PageViewItem* item, uint32_t flags, IntPoint* point) {
    OnLButtonDown(item, flags, point);
    buttonDown_ = false;
    if (!state_.paragraph || state_.caret < 0)
        return 1;
    int start = -1;
    int end = -1;
    for (const int character : {state_.caret, state_.caret - 1}) {
        if (state_.paragraph->GetWordRange(character, &start, &end))
            break;
        start = -1;
    }
    if (start < 0)
        return 1;
    state_.anchor = start;
    state_.caret = end + 1;
    ShowCaret();
    Repaint();
    return 1;
}

bool EditParagraphTool::RecordEdit(int kind, const QString& name, int changeBit,
                                   const std::function<bool(IPDF_ParaUndoItem*)>& edit, TypingStep typing) {
    DocumentInterface* document = state_.item ? state_.item->GetDocument() : nullptr;
    if (!document || !state_.paragraph)
        return false;
    auto* step = new ParagraphUndo(document, state_.item->GetIndex(), kind, name);
    if (!edit(step->Item())) {
        step->Release();
        return false;
    }
    UndoManager* undo = document->GetUndoManager();
    const auto joinTyping = [this, step](UndoAction& last) {
        auto* run = dynamic_cast<TypingUndo*>(&last);
        if (!run || run != typing_.step)
            return false;
        run->Append(step);
        return true;
    };
    if (typing == TypingStep::None) {
        typing_ = TypingRun();
        undo->AddAction(step);
    } else if (typing == TypingStep::Starts || !undo->ExtendLast(joinTyping)) {
        auto* run = new TypingUndo(state_.item->GetIndex(), name);
        run->Append(step);
        undo->AddAction(run);
        typing_ = TypingRun{run, state_.paragraph, -1, {}};
    }
    state_.item->SetChangeFlags(state_.item->GetChangeFlags() | changeBit);
    document->SetModified(1);
    // The page shows what its content says: the edit is written for the repaint.
    ShowPageContent(*state_.item);
    Repaint();
    return true;
}

bool EditParagraphTool::TypingGoesOn(int at) const {
    constexpr qint64 kTypingPauseMs = 2000;
    return typing_.step && typing_.paragraph == state_.paragraph && typing_.caret == at && typing_.since.isValid() &&
           !typing_.since.hasExpired(kTypingPauseMs);
}

void EditParagraphTool::ShowCaret() {
    if (!state_.item || !state_.paragraph || state_.caret < 0)
        return;
    float top[2] = {0, 0};
    float bottom[2] = {0, 0};
    if (state_.paragraph->GetCaretPoints(state_.caret, top, bottom))
        state_.item->ShowCaret(FloatPoint{top[0], top[1]}, FloatPoint{bottom[0], bottom[1]});
}

void EditParagraphTool::Repaint() {
    DocumentInterface* document = ActiveDocument();
    PageViewItem* item =
        state_.item ? state_.item : (document && document->GetPageCount() > 0 ? ItemOf(document, 0) : nullptr);
    if (ViewHost* view = item ? item->GetViewHost() : nullptr)
        view->InvalidateView();
}

void EditParagraphTool::ShowFormatBar() {
    ViewHost* host = state_.item ? state_.item->GetViewHost() : nullptr;
    QWidget* view = host ? host->GetView() : nullptr;
    if (!view || !state_.paragraph || !broadcast_)
        return;
    if (formatBar_ && formatBar_->parentWidget() != view)
        delete formatBar_.data();
    FontList* fonts = host_ ? host_->GetFontList() : nullptr;
    if (!formatBar_) {
        formatBar_ = new TextFormatBar(*broadcast_, view);
        QStringList names;
        for (int i = 0; fonts && i < fonts->GetCount(); ++i)
            names << fonts->EntryAt(i).faceName;
        formatBar_->SetFontNames(names);
    }
    formatBar_->SetState(FormatAtCaret(fonts));
    formatBar_->adjustSize();
    // Above the paragraph, or below it when there is no room above; inside the view.
    constexpr int kGap = 8;
    const IntRect box = DeviceBox(state_.item, state_.paragraph);
    const QSize size = formatBar_->size();
    int y = box.top - size.height() - kGap;
    if (y < 0)
        y = box.bottom + kGap;
    const int x = std::clamp(box.left, 0, std::max(0, view->width() - size.width()));
    formatBar_->move(x, std::clamp(y, 0, std::max(0, view->height() - size.height())));
    formatBar_->show();
    formatBar_->raise();
}

// What the next typed character gets: the chosen format for it, else the text's style at the
// caret (at the paragraph's end, the last character's); an empty box gets the default face at
// the new-text size.
TextFormatShown EditParagraphTool::FormatAtCaret(FontList* fonts) const {
    IPDF_Paragraph* paragraph = state_.paragraph;
    int at = state_.HasSelection() ? state_.SelectionStart() : state_.caret;
    if (at > 0 && paragraph->MoveIndex(at, 1) == at)
        at = paragraph->MoveIndex(at, -1);
    const bool hasText = at >= 0 && paragraph->GetFontSize(at) > 0;
    const NextTextFormat& next = state_.next;
    TextFormatShown shown;
    shown.fontName = FontNameOf(fonts, next.font ? next.font : hasText ? paragraph->GetFont(at) : nullptr);
    shown.size = next.size > 0 ? next.size : hasText ? paragraph->GetFontSize(at) : kNewTextSize;
    if (hasText) {
        shown.colour = paragraph->GetColor(at);
        shown.bold = paragraph->IsBold(at) != 0;
        shown.italic = paragraph->IsItalic(at) != 0;
        shown.underline = paragraph->IsUnderline(at) != 0;
        shown.alignment = std::max(paragraph->GetAlignment(at), 0);
        shown.script = paragraph->IsSuperscript(at) ? 1 : paragraph->IsSubscript(at) ? 2 : 0;
    }
    if (next.colour)
        shown.colour = 0xFF000000u | *next.colour;
    shown.bold = next.bold.value_or(shown.bold);
    shown.italic = next.italic.value_or(shown.italic);
    shown.underline = next.underline.value_or(shown.underline);
    shown.script = next.script.value_or(shown.script);
    return shown;
}

void EditParagraphTool::HideFormatBar() {
    if (formatBar_)
        formatBar_->hide();
}
