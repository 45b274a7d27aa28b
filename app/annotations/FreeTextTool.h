// FreeTextTool: the three text annotation tools, "Textbox", "TypeWriter" and
// "Callout", one instance each. A click places a box of the form's default size with its
// top-left corner at the point, a drag spans one; a callout takes two clicks, the point it
// shows and the centre of its box. The new box is edited at once; a double click on an
// existing box (or a press on one while a text tool is current) edits that one.
//
// While editing, the tool owns the caret, the selection (drag over the text, or Select all),
// the caret blink, typing, Backspace, Delete and Enter, the arrow, Home and End keys, and the
// style changes the style windows send. Each change of the text or its style is one undo
// step. Escape or a press outside the text ends editing and brings the hand tool back; a new
// box left without text then goes away, and with it every undo step that made it.
#pragma once

#include <QString>
#include <QTimer>

#include "annotations/AnnotRef.h"
#include "annotations/AnnotUndo.h"
#include "annotations/popups/TextPanelSlot.h"
#include "annotations/tools/FreeTextStyle.h"
#include "base/host/ToolInterface.h"

class FreeTextAnnotHandler;
class IPDF_Annot;
class IPDF_Font;
class IPDF_Paragraph;
class AppHost;
class DocumentInterface;

// What sets one text tool apart.
struct FreeTextToolKind {
    const char* name;
    int intent;
    int command;
};

class FreeTextTool final : public ToolInterface {
public:
    static constexpr char kTextBoxName[] = "Textbox";
    static constexpr char kTypewriterName[] = "TypeWriter";
    static constexpr char kCalloutName[] = "Callout";
    static constexpr int kCaretBlinkMs = 530;
    // The three tools, in the order the module registers them.
    static const FreeTextToolKind kKinds[3];
    // The name of the tool that edits boxes of the form (/IT code); the text box's for others.
    static const char* NameForIntent(int intent);

    FreeTextTool(AppHost& host, const FreeTextToolKind& kind);

    void SetHost(AppHost*) override {}
    // The documents may be gone by now: the box is let go without a look at it.
    void Release() override { DropEdit(); }
    const char* GetName() override { return kind_.name; }
    void Activate(int argument) override;
    void Deactivate(ToolInterface* replacement) override;

    int IsBusy() override { return state_ != State::Idle ? 1 : 0; }
    int OnLButtonDown(PageViewItem* item, uint32_t flags, IntPoint* point) override;
    int OnLButtonUp(PageViewItem* item, uint32_t flags, IntPoint* point) override;
    int OnLButtonDblClk(PageViewItem*, uint32_t, IntPoint*) override { return IsEditing() ? 1 : 0; }
    int OnMouseMove(PageViewItem* item, uint32_t flags, IntPoint* point) override;
    int DrawOverlay(PageViewItem* item, QPainter* painter) override;
    int OnKeyDown(uint32_t key, uint32_t flags) override;
    int OnChar(uint32_t character, uint32_t flags) override;
    int SelectAll(PageViewItem*) override { return SelectAllText() ? 1 : 0; }
    void CommitEdit() override;

    int Intent() const { return kind_.intent; }
    // The style panel on the tool-strip button; null before the first activation.
    TextToolStylePanel* StylePanel() const { return stylePanel_.Panel(); }
    // Starts editing the text of an existing box with the caret after its last character;
    // false when it has no editable text.
    bool StartTextEditing(PageViewItem* item, IPDF_Annot* annotation);
    // Ends editing and keeps this tool current; false when the box was new and left without
    // text, and so went away.
    bool FinishEdit();
    // The box being edited left its page (an undo took it off): editing stops without
    // touching it, and the hand tool becomes current.
    void AbandonEdit();
    // The document of the box being made or edited; null when none is.
    DocumentInterface* EditedDocument() const { return editing_.IsEmpty() ? nullptr : editing_.Document(); }
    bool IsEditing() const { return state_ == State::Editing && !editing_.IsEmpty(); }
    bool IsEditing(IPDF_Annot* annotation) const { return IsEditing() && editing_.Refers(annotation); }
    // Selects the whole text; false when there is none.
    bool SelectAllText();
    // The selected range [start, end), or false when nothing is selected.
    bool Selection(int* start, int* end) const;
    int Caret() const { return caret_; }
    // The caret the undo steps of the text give back.
    void SetEditAnchor(int anchor);
    // Applies a style change to the box being edited: to the selection for the text's colour,
    // font and size (with no selection it only sets the style of the next typed text), to
    // the whole box otherwise. One undo step when something changed.
    void ApplyStyleChange(const FreeTextStyleChange& change);
    // Puts over the style read from the box what the next typed text gets: the form's
    // defaults in a new box still empty, then a style chosen without a selection.
    void OverlayTypingStyle(FreeTextStyle* style) const;

private:
    enum class State { Idle, Dragging, CalloutAnchored, Editing };

    // The next typed text's style, set by a style change without a selection.
    struct PendingStyle {
        bool on = false;
        int color = 0;  // 0x00BBGGRR
        float size = 0;
        QString font;  // PostScript name
    };

    bool CreateBox(const IntPoint& second);
    void SetBoxRect(IPDF_Annot* annotation, const IntPoint& second);
    void BeginEdit(PageViewItem* item, IPDF_Annot* annotation, int caret);
    // Forgets the box and every editing field.
    void DropEdit();
    // Ends editing; with toHand the hand tool becomes current.
    void EndEdit(bool toHand);
    // Takes the new box that stayed empty off its page, with the undo steps that made it.
    void DiscardEmptyBox(PageViewItem* item, IPDF_Annot* annotation);
    bool IsEmptyText(IPDF_Annot* annotation) const;
    // Applies one change of the text: change answers the caret after it, or -1 when it
    // changed nothing. The change is recorded as one undo step.
    template <typename Change>
    void Edit(Change change);
    // Deletes the selected text: the caret after it, or -1 when nothing was deleted.
    int DeleteSelectedText(IPDF_Paragraph* paragraph);
    void InsertCharacter(char16_t character);
    IPDF_Font* TypingFont(char16_t character, IPDF_Paragraph* paragraph, int caret);
    void SeedPendingStyle(IPDF_Paragraph* paragraph, int at);
    void MoveCaret(int caret);
    FreeTextAnnotHandler* Handler() const;
    // The style bar over the box shows the style at the caret.
    void RefreshStyleBar() const;
    void Repaint();
    void ResetGesture();
    IPDF_Annot* Editing(PageViewItem** item = nullptr) const { return editing_.Resolve(item); }

    AppHost& host_;
    FreeTextToolKind kind_;
    State state_ = State::Idle;
    bool dragActive_ = false;
    IntPoint press_{-1, -1};
    IntPoint drag_{-1, -1};
    IntPoint pointer_{-1, -1};
    FloatPoint anchor_{0, 0};
    PageViewItem* item_ = nullptr;
    // The box being made or edited, found again after undo and redo.
    AnnotRef editing_;
    bool newBox_ = false;
    int caret_ = -1;
    int selectionAnchor_ = -1;
    bool mouseSelecting_ = false;
    int mouseSelectionStart_ = -1;
    PendingStyle pending_;
    // A new empty line has no text the appearance could keep: it stays in the paragraph, and
    // the state before it is the start of the next recorded change.
    FreeTextStatePtr pendingBefore_;
    int pendingAnchor_ = 0;
    bool caretShown_ = true;
    QTimer blink_;
    TextPanelSlot stylePanel_;
};
