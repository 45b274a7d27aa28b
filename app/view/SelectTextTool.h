// SelectTextTool: the tool "SelectText". It selects page text with the mouse, across pages
// and back, a word on double click, the whole page on select-all, and copies a page's
// selection to the clipboard. It also works for the "Hand" tool, which hands it the presses that land
// on text. The selection itself is kept by the page items.
#pragma once

#include <QPointer>
#include <QWidget>

#include "base/host/ToolInterface.h"

class PdfView;

class SelectTextTool final : public ToolInterface {
public:
    static constexpr char kName[] = "SelectText";
    // Commands of its menu, also sent by its callers.
    static constexpr int kCmdDeselectAll = 57633;
    static constexpr int kCmdCopy = 57634;
    static constexpr int kCmdSelectAll = 57642;

    void SetHost(AppHost* host) override { host_ = host; }
    void Release() override;
    const char* GetName() override { return kName; }
    void Activate(int argument) override;
    void Deactivate(ToolInterface* replacement) override;

    int IsBusy() override { return dragging_; }
    int OnLButtonDown(PageViewItem* item, uint32_t flags, IntPoint* point) override;
    int OnLButtonUp(PageViewItem* item, uint32_t flags, IntPoint* point) override;
    int OnLButtonDblClk(PageViewItem* item, uint32_t flags, IntPoint* point) override;
    int OnMouseMove(PageViewItem* item, uint32_t flags, IntPoint* point) override;
    int OnRButtonDown(PageViewItem* item, uint32_t flags, IntPoint* point) override;
    int OnRButtonUp(PageViewItem* item, uint32_t flags, IntPoint* point) override;
    int Copy(PageViewItem* item) override;
    int SelectAll(PageViewItem* item) override;
    int OnCommand(PageViewItem* item, int id) override;

    // When off, the caller keeps the cursor to itself.
    void SetCursorFeedback(bool on) { cursorFeedback_ = on; }

private:
    // Clears every selection of the view that was worked in last and forgets the drag.
    void ClearAll();
    void ClearPage(PageViewItem* item);
    void SetCursorOver(PageViewItem* item, bool overText);
    // The selection step of a drag over a page other than the start page.
    void UpdatePassedPage(PageViewItem* item);
    // With the pointer on a page after the start page, the start page's part reaches its end.
    void SelectStartPageToItsEnd(PageViewItem* item);
    // While the Hand is the current tool, the floating toolbar beside a new selection (a new
    // one replaces the last); it hands its buttons' commands to this tool.
    void ShowFloatingToolbar(PageViewItem* item, QPoint pointer);

    AppHost* host_ = nullptr;
    QPointer<PdfView> view_;
    int anchor_ = -1;
    int end_ = -1;
    int current_ = -1;
    int dragging_ = 0;
    PageViewItem* startItem_ = nullptr;
    PageViewItem* lastItem_ = nullptr;
    bool cursorFeedback_ = true;
    QPointer<QWidget> floatingToolbar_;
};
