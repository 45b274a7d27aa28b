// EditParagraphTool ("EditPara"): edits the text paragraphs of the shown pages in place.
//
// The paragraphs of a page come from the page item's structure analyser. The tool keeps one
// current paragraph with a caret and a text selection; each edit of it is one undo step of
// the document, and the page's change bits say that its content must be written. The content
// is written when the user leaves the paragraph, the tool, the document window, closes the
// document or saves it.
#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "pdsdk_types.h"
#include "base/host/Listeners.h"
#include "base/host/ToolInterface.h"
#include "editing/SurrogateJoiner.h"
#include "editing/TextFormatBar.h"
#include "editing/ImageFileExport.h"
#include "editing/ImageToolbar.h"
#include "editing/ObjectClipboard.h"
#include "editing/TextFormatBroadcast.h"
#include "editing/TypingFonts.h"

class FontList;
class UndoAction;
class IPDF_Font;
class IPDF_PageObject;
class IPDF_Paragraph;
class IPDF_ParaUndoItem;
class PageViewItem;
class QWidget;

// The format chosen on the bar for the text typed next, where it differs from the text at the
// caret; a caret move drops it.
struct NextTextFormat {
    IPDF_Font* font = nullptr;
    float size = 0;
    std::optional<uint32_t> colour;
    std::optional<bool> bold;
    std::optional<bool> italic;
    std::optional<bool> underline;
    std::optional<int> script;
};

// What the tool edits now; Reset drops it.
struct ParaEditState {
    PageViewItem* item = nullptr;
    IPDF_Paragraph* paragraph = nullptr;
    int caret = -1;
    int anchor = -1;
    // 0 idle, 2 the box is pressed and may be moved, 3 a side grip is pressed, 4 typing,
    // 5 a picked object is pressed and may be moved, 6 a marquee is dragged, 7 the marked
    // objects are pressed and may be moved together, 8 a handle of the picked object is pressed
    // and may resize it, 9 a side or corner of the picked image is pressed in crop mode.
    int gesture = -1;
    // The side grip under the press: 0 left, 1 right, -1 none.
    int grip = -1;
    NextTextFormat next;

    void Reset() { *this = ParaEditState(); }
    bool HasSelection() const { return paragraph && caret >= 0 && anchor >= 0 && caret != anchor; }
    int SelectionStart() const { return caret < anchor ? caret : anchor; }
    int SelectionEnd() const { return caret < anchor ? anchor : caret; }
};

class EditParagraphTool final : public ToolInterface, public DocumentFrameListener, public TextFormatListener {
public:
    static constexpr char kName[] = "EditPara";
    // Activation arguments: the "Add Text" command places a new text box at the next click.
    static constexpr int kActivateAddText = 0;
    // The size of text typed into an empty box.
    static constexpr float kNewTextSize = 12;

    EditParagraphTool();
    ~EditParagraphTool() override;

    // ToolInterface
    void SetHost(AppHost* host) override;
    void Release() override;
    const char* GetName() override { return kName; }
    void SetSubMode(int mode) override { addTextMode_ = mode != 0; }
    int GetSubMode() override { return addTextMode_ ? 1 : 0; }
    void Activate(int argument) override;
    void Deactivate(ToolInterface* replacement) override;
    int OnLButtonDown(PageViewItem* item, uint32_t flags, IntPoint* point) override;
    int OnLButtonUp(PageViewItem* item, uint32_t flags, IntPoint* point) override;
    int OnLButtonDblClk(PageViewItem* item, uint32_t flags, IntPoint* point) override;
    int OnMouseMove(PageViewItem* item, uint32_t flags, IntPoint* point) override;
    // A right click on an image or path picks it and opens its menu.
    int OnRButtonUp(PageViewItem* item, uint32_t flags, IntPoint* point) override;
    int DrawOverlay(PageViewItem* item, QPainter* painter) override;
    int OnKeyDown(uint32_t key, uint32_t flags) override;
    int OnChar(uint32_t unit, uint32_t flags) override;
    int Copy(PageViewItem* item) override;
    int Cut(PageViewItem* item) override;
    int Paste(PageViewItem* item) override;
    int SelectAll(PageViewItem* item) override;
    int DeleteSelection(DocumentInterface* document) override;
    void CommitEdit() override;

    // DocumentFrameListener
    void OnViewActivated(DocumentInterface* document) override;
    void OnDocDeactivated(DocumentInterface* document) override;
    void OnDocumentClosing(DocumentInterface* document) override;
    void OnBeforeSave(DocumentInterface* document) override;
    void OnAfterSave(DocumentInterface* document) override;

    // TextFormatListener
    void OnTextFontChanged(int fontIndex) override;
    void OnTextSizeChanged(float size) override;
    void OnTextLayoutChoice(int alignment) override;
    void OnItalicChanged(int on) override;
    void OnBoldChanged(int on) override;
    void OnUnderlineChanged(int on) override;
    void OnTextColorChanged(uint32_t argb) override;
    void OnTextStepChoice(int script) override;
    void OnTextDefaultFontChanged(int) override {}

    // Writes the edits of the current paragraph's page into its content and lets go of the
    // paragraph; what the four ways of leaving it (another paragraph, another tool, another
    // window, saving or closing) run first.
    void DropParagraphFocus();
    const ParaEditState& State() const { return state_; }
    // The image or path object picked on a page (its frame drawn, moved by dragging); null
    // when none.
    IPDF_PageObject* PickedObject();
    // Operations on the picked object, each one undo step; false when none is picked or the
    // operation failed.
    // Picks the object of the page item with the id, as a click on it does.
    void PickObject(PageViewItem* item, int objectId);
    bool RotatePicked(bool left);
    // Moves the picked object by one unit for an arrow key (Page Up goes up, Page Down down).
    bool NudgePicked(uint32_t key);
    bool DeletePicked();
    // Draws the picked object over (toFront) or under the page's other objects.
    bool OrderPicked(bool toFront);
    // Runs a command of the picked object's menu (object_menu::Command); false when nothing
    // changed.
    bool RunObjectCommand(int command);
    bool ReplacePicked(const QString& imageFile);
    // Gives the picked image the size in page units; its bottom-left corner stays.
    bool ResizePickedTo(float width, float height);
    // The picked object's bounds become the page rectangle (a handle dragged).
    bool ResizePicked(const FloatRect& area);
    // Crop mode: the next drag of a side or corner of the picked image cuts it to what is left
    // inside; any drag ends the mode.
    void StartCrop();
    bool InCropMode() const { return cropping_; }
    // Shows only the part of the picked image inside the page rectangle.
    bool CropPicked(const FloatRect& area);
    // Mouse resizing keeps the ratio of width to height (the bar's lock button).
    void SetKeepProportions(bool keep) { keepProportions_ = keep; }
    // Writes the picked image's own pixels to the file; on failure nothing is left half-written
    // and the result says why in the user's words.
    ImageExportResult ExportPicked(const QString& imageFile);
    // Exports the picked image and shows the new file in its folder, or tells the user why it
    // could not be written; false when nothing was written.
    bool ExportPickedAndShow(const QString& imageFile);
    // What shows an exported file in its folder; the desktop's file manager unless replaced.
    void SetFolderShower(std::function<bool(const QString&)> show) { showInFolder_ = std::move(show); }
    // What tells the user an export failed; a warning box over the view unless replaced.
    void SetExportErrorShower(std::function<void(const QString&)> show) { showExportError_ = std::move(show); }
    // Copies the picked image to the clipboard; pastes a copied image on top of the page.
    bool CopyPicked();
    bool PasteObject(PageViewItem* item);
    // The objects the marquee or Ctrl+click marked, by their ids, each once; empty when none.
    const std::vector<int>& MarkedObjects() const { return marked_.ids; }
    // The paragraphs marked with them, each once, still on the page.
    std::vector<IPDF_Paragraph*> MarkedParagraphs();
    // Ctrl+click: the paragraph under the point, else the image or path there, joins the marked
    // content, or leaves it when it was marked; false when there is none.
    bool ToggleMark(PageViewItem* item, IntPoint point);
    // Marks every paragraph, image and path of the page.
    void MarkAll(PageViewItem* item);
    // Takes the marked paragraphs, boxes and all, and the marked objects off their page as one
    // step.
    bool DeleteMarked();
    // Runs a command of the text menu or the marked-content menu (object_menu::Command) for the
    // page item; false when nothing was done.
    bool RunTextCommand(PageViewItem* item, int command);
    bool AllSelected() const { return allSelected_; }
    // What the right button's menus are built from, for the point: the menu that opens there.
    enum class MenuKind { None, Object, Marked, Text };
    MenuKind MenuAt(PageViewItem* item, IntPoint point);
    // The pointer shape over the point: what a press there would grab.
    Qt::CursorShape CursorAt(PageViewItem* item, IntPoint point);
    // The bar shown beside the picked image; null while none is shown.
    ImageToolbar* ImageBar() const;
    // The bar shown beside the current paragraph; null while none is shown.
    TextFormatBar* FormatBar() const { return formatBar_ && !formatBar_->isHidden() ? formatBar_.data() : nullptr; }

private:
    DocumentInterface* ActiveDocument();
    // Every shown page of the document gets its paragraphs.
    void AnalyseShownPages(DocumentInterface* document);
    IPDF_Paragraph* ParagraphAt(PageViewItem* item, IntPoint point);
    int CaretIndexAt(PageViewItem* item, IntPoint point);
    // Which side grip of the current paragraph lies under the point: 0 left, 1 right, -1 none.
    int GripAt(PageViewItem* item, IntPoint point);
    IntRect DeviceBox(PageViewItem* item, IPDF_Paragraph* paragraph);
    // How an edit's record joins the undo steps: as a step of its own; as the first character
    // of a typing step; added to the typing step of the characters typed just before.
    enum class TypingStep { None, Starts, GoesOn };
    // One paragraph edit as one undo step: edit writes itself into the record and answers
    // whether it changed anything. The page is marked changed and the document modified.
    bool RecordEdit(int kind, const QString& name, int changeBit, const std::function<bool(IPDF_ParaUndoItem*)>& edit,
                    TypingStep typing = TypingStep::None);
    // Whether a character typed at the index goes on with the characters typed before: same
    // paragraph, the caret where the last one left it, no pause between.
    bool TypingGoesOn(int at) const;
    // Applies a format choice to the selection as one step; false without a selection.
    bool ApplyFormat(int kind, const QString& name, const std::function<void(int, int, IPDF_ParaUndoItem*)>& edit);
    // The caret index after the paragraph's last character.
    static int LastCaretIndex(IPDF_Paragraph* paragraph);
    IPDF_Font* OwnFontAt(IPDF_Paragraph* paragraph, int index);
    // typed: from the keyboard, where characters typed one after another are one undo step.
    bool InsertCharacter(char32_t character, bool typed);
    bool DeleteSelectedText();
    bool DeleteCurrentParagraph();
    bool DeleteForward();
    bool DeleteBackward();
    bool SplitLine();
    // The caret after text typed or a line split at the index.
    int CaretAfterEdit(int at);
    void MoveCaret(int to, bool extend);
    void ShowCaret();
    void Repaint();
    void UpdateCursor(PageViewItem* item, IntPoint point);
    void ShowFormatBar();
    // The format the bar shows for the caret or the selection.
    TextFormatShown FormatAtCaret(FontList* fonts) const;
    void HideFormatBar();
    void FinishBoxGesture(IntPoint point);
    // A short note over the view: the edits of a page a save read in anew can no longer be undone.
    void ShowUndoEndsAtSave(QWidget& view);
    // Whether the point lies on the band just outside the current paragraph's frame, by which
    // the paragraph is dragged.
    bool OnMoveBand(PageViewItem* item, IntPoint point);
    void FinishParagraphMove(IntPoint point);
    // Picks the image or path object under the point; false when there is none.
    bool PressObject(PageViewItem* item, IntPoint point);
    void FinishObjectMove(IntPoint point);
    // A press on the picked object's frame: a handle starts a resize (a crop in crop mode);
    // false when the press does not reach the frame.
    bool PressPickedFrame(PageViewItem* item, IntPoint point);
    // The page rectangle the handle drag in progress gives, from the press to the point.
    FloatRect DraggedArea(IntPoint point, uint32_t flags) const;
    void FinishFrameDrag(IntPoint point, uint32_t flags);
    void DrawObjectFrame(QPainter& painter, const QRect& frame);
    void DropPickedObject();
    // The marquee: marks the image and path objects it covers; a drag on a marked object moves
    // them all as one step.
    void FinishMarquee(IntPoint point);
    bool PressMarked(PageViewItem* item, IntPoint point);
    // Whether a marked paragraph's or object's frame, grown by a few pixels, holds the point.
    bool OnMarked(PageViewItem* item, IntPoint point);
    void FinishGroupMove(IntPoint point);
    void ClearMarks();
    void DrawMarquee(QPainter& painter);
    void DrawPicked(QPainter& painter);
    void ShowImageBar();
    // One object change as one undo step, the page written and the document marked modified.
    bool RecordObjectChange(const QString& name, const std::function<bool(IPDF_PageObject*)>& change);

    AppHost* host_ = nullptr;
    bool addTextMode_ = false;
    ParaEditState state_;
    IPDF_Paragraph* hover_ = nullptr;
    IntPoint pressPoint_{0, 0};
    IntPoint lastPoint_{0, 0};
    bool buttonDown_ = false;
    SurrogateJoiner typed_;
    // The undo step that characters typed now join, compared by identity only; where its last
    // character put the caret and when. Cleared by a caret move or any other edit.
    struct TypingRun {
        const UndoAction* step = nullptr;
        IPDF_Paragraph* paragraph = nullptr;
        int caret = -1;
        QElapsedTimer since;
    } typing_;
    TypingFonts fonts_;
    // The picked object: its page and the id it carries.
    struct PickedRef {
        PageViewItem* item = nullptr;
        int id = 0;
    } picked_;
    // The part of the picked object's frame the press grabbed (object_grips::Code).
    int grabbed_ = 0;
    FloatRect grabbedBounds_{0, 0, 0, 0};
    uint32_t moveFlags_ = 0;
    bool cropping_ = false;
    bool keepProportions_ = false;
    std::function<bool(const QString&)> showInFolder_;
    std::function<void(const QString&)> showExportError_;
    // What a save needs to know afterwards of each loaded page: whether the file was read back
    // in under it, and which objects carried which ids.
    struct SavingPage {
        int index = 0;
        PDSDK_Object* dict = nullptr;
        std::vector<std::pair<int, int>> ids;
    };
    std::vector<SavingPage> savingPages_;
    // The documents already told that a save ends the undo of their edits: told once each.
    std::set<const DocumentInterface*> toldUndoEndsAtSave_;
    // The whole paragraph was selected, or the whole page marked, from the text menu.
    bool allSelected_ = false;
    QPointer<ImageToolbar> imageBar_;
    ObjectClipboard objects_;
    struct MarkedSet {
        PageViewItem* item = nullptr;
        std::vector<int> ids;
        // Paragraphs of the item's analyser, each used only while the analyser still has it.
        std::vector<IPDF_Paragraph*> paragraphs;

        bool Empty() const { return ids.empty() && paragraphs.empty(); }
    } marked_;
    std::unique_ptr<TextFormatBroadcast> broadcast_;
    // A child of the page view, which may go first.
    QPointer<TextFormatBar> formatBar_;
    // The view whose pointer shape the tool set last; given back when the tool is left.
    QPointer<QWidget> cursorView_;
};
