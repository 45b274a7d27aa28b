// CVktEdt_FreeTextTool: editing the text of a text box in place. A double click on a text box
// (or a press on one while the tool is current) starts editing with the caret after the last
// character; typed characters, Backspace, Delete and Enter change the text through the box's
// paragraph, each change one undo step; the arrow, Home and End keys move the caret. Escape
// or a press outside the box ends editing.
#pragma once

#include <QTimer>

#include "annotations/AnnotRef.h"
#include "annotations/AnnotUndo.h"
#include "base/host/iVktEdt_Tool.h"

class IPDF_Annot;
class IPDF_Paragraph;
class iVktEdt_AppHost;

class CVktEdt_FreeTextTool final : public iVktEdt_Tool {
public:
    static constexpr char kName[] = "FreeTextEdit";
    // Activation for editing one annotation: when editing ends, the hand tool comes back.
    static constexpr int kForOneAnnotation = 1;
    static constexpr int kCaretBlinkMs = 530;

    explicit CVktEdt_FreeTextTool(iVktEdt_AppHost& host);

    void SetHost(iVktEdt_AppHost*) override {}
    void Release() override { EndTextEditing(); }
    const char* GetName() override { return kName; }
    void Activate(int argument) override { activation_ = argument; }
    void Deactivate(iVktEdt_Tool* replacement) override;

    int IsBusy() override { return IsEditing() ? 1 : 0; }
    int OnLButtonDown(PageViewItem* item, uint32_t flags, IntPoint* point) override;
    int OnLButtonUp(PageViewItem*, uint32_t, IntPoint*) override { return IsBusy(); }
    int OnLButtonDblClk(PageViewItem*, uint32_t, IntPoint*) override { return IsBusy(); }
    int OnMouseMove(PageViewItem* item, uint32_t flags, IntPoint* point) override;
    int DrawOverlay(PageViewItem* item, QPainter* painter) override;
    int OnKeyDown(uint32_t key, uint32_t flags) override;
    int OnChar(uint32_t character, uint32_t flags) override;
    void CommitEdit() override;

    // Starts editing the text of the text box; false when it has no editable text.
    bool StartTextEditing(PageViewItem* item, IPDF_Annot* annotation);
    void EndTextEditing();
    bool IsEditing() const { return !editing_.IsEmpty(); }
    bool IsEditing(IPDF_Annot* annotation) const { return editing_.Refers(annotation); }
    // The caret index, which the undo steps of the text give back.
    int EditAnchor() const { return caret_; }
    void SetEditAnchor(int anchor);

private:
    // Applies one change of the text: change answers the caret after it, or -1 when it
    // changed nothing. The change is recorded as one undo step.
    template <typename Change>
    void Edit(Change change);
    void InsertCharacter(char16_t character);
    void MoveCaret(int caret);
    void Repaint();
    IPDF_Annot* Editing(PageViewItem** item = nullptr) const { return editing_.Resolve(item); }

    iVktEdt_AppHost& host_;
    AnnotRef editing_;
    int caret_ = 0;
    // A new empty line has no text the appearance could keep: it stays in the paragraph, and
    // the state before it is the start of the next recorded change.
    FreeTextStatePtr pendingBefore_;
    int pendingAnchor_ = 0;
    int activation_ = 0;
    bool caretShown_ = true;
    QTimer blink_;
};
