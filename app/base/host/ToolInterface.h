// ToolInterface: an interaction tool, known by its name ("Hand", "Highlight", "Ink"...).
//
// The operations stand in the order the host and the page view know them. Mouse events carry
// the page under the pointer, the message's flag word and the client point; keys carry the
// virtual key (or the character) and the flags word. Each event answers nonzero when the tool
// took it; a tool that does not handle an event keeps the answers given here.
#pragma once

#include <cstdint>

#include "pdsdk_types.h"

class PageViewItem;
class QPainter;
class AppHost;
class DocumentInterface;
class ObjectHandler;

class ToolInterface {
public:
    virtual void SetHost(AppHost* host) = 0;
    // The owner is about to drop the tool: it lets go of what it holds (pop-ups, a gesture).
    virtual void Release() = 0;
    virtual const char* GetName() = 0;
    virtual void SetSubMode(int) {}
    virtual int GetSubMode() { return 0; }
    // A page object the tool may hold goes away.
    virtual void OnObjectRemoved(void*, void*) {}
    // argument: the integer the caller of SetCurrentTool passed.
    virtual void Activate(int argument) = 0;
    virtual void Deactivate(ToolInterface* replacement) = 0;
    virtual int OnLButtonDown(PageViewItem*, uint32_t, IntPoint*) { return 0; }
    virtual int OnLButtonUp(PageViewItem*, uint32_t, IntPoint*) { return 0; }
    virtual int OnLButtonDblClk(PageViewItem*, uint32_t, IntPoint*) { return 0; }
    virtual int OnMouseMove(PageViewItem*, uint32_t, IntPoint*) { return 0; }
    virtual int OnRButtonDown(PageViewItem*, uint32_t, IntPoint*) { return 0; }
    virtual int OnRButtonUp(PageViewItem*, uint32_t, IntPoint*) { return 0; }
    virtual int OnExtraClick(PageViewItem*, uint32_t, IntPoint*) { return 0; }
    virtual int OnMouseWheel(PageViewItem*, uint32_t, int, IntPoint*) { return 0; }
    // Draws the tool's feedback over the pages, given the current page's item; nonzero when
    // it drew.
    virtual int DrawOverlay(PageViewItem*, QPainter*) { return 0; }
    virtual int OnKeyDown(uint32_t, uint32_t) { return 0; }
    virtual int OnKeyUp(uint32_t, uint32_t) { return 0; }
    virtual int OnChar(uint32_t, uint32_t) { return 0; }
    // 0 while another tool that borrows this one's input handling keeps its cursor.
    virtual void SetCursorEnabled(int) {}
    // A busy tool gets every mouse and key event first and alone.
    virtual int IsBusy() { return 0; }
    // The tool's own object handler, or null: events on page objects then go to it.
    virtual ObjectHandler* GetObjectHandler() { return nullptr; }
    // The page view's clipboard and selection commands, offered with the current page's item
    // (null allowed); nonzero when the tool did the work.
    virtual int Copy(PageViewItem*) { return 0; }
    virtual int Cut(PageViewItem*) { return 0; }
    virtual int ExtraOperation1(intptr_t) { return 0; }
    virtual int DeleteSelection(DocumentInterface*) { return 0; }
    virtual int Paste(PageViewItem*) { return 0; }
    virtual int SelectAll(PageViewItem*) { return 0; }
    virtual int ExtraOperation2(intptr_t) { return 0; }
    virtual int ExtraOperation3(PageViewItem*, int) { return 0; }
    // The main window changed its size.
    virtual void OnFrameSize(int) {}
    // The page view has just undone or redone a step of the document.
    virtual void CommitEdit() {}

    // A command of the tool's menus or floating toolbar for the page of the item.
    virtual int OnCommand(PageViewItem*, int) { return 0; }
    virtual ~ToolInterface() = default;
};
