// iVktEdt_Tool: an interaction tool, known by its name ("Hand", "Highlight", "Ink"...).
//
// These are the operations the host calls; the modules that build tools add the pointer,
// key and drawing operations of the tool interface between them, in their places.
#pragma once

#include <cstdint>

#include "pdsdk_types.h"

class PageViewItem;
class QPainter;
class iVktEdt_AppHost;
class iVktEdt_ObjectHandler;

class iVktEdt_Tool {
public:
    virtual void SetHost(iVktEdt_AppHost* host) = 0;
    virtual void Reset() = 0;
    virtual const char* GetName() = 0;
    // argument: the integer the caller of SetCurrentTool passed.
    virtual void Activate(int argument) = 0;
    virtual void Deactivate(iVktEdt_Tool* replacement) = 0;
    // The tool's own object handler, or null: events on page objects then go to it.
    virtual iVktEdt_ObjectHandler* GetObjectHandler() = 0;
    virtual void OnSize(int value) = 0;

    // The page view's events, offered to the current tool: mouse events carry the page under
    // the pointer, the message's flag word and the client point; keys carry the virtual key
    // (or the character) and the flags word. Each answers nonzero when the tool took it; a
    // tool that does not handle an event keeps these answers.
    virtual int IsBusy() { return 0; }
    virtual int OnLButtonDown(PageViewItem*, uint32_t, IntPoint*) { return 0; }
    virtual int OnLButtonUp(PageViewItem*, uint32_t, IntPoint*) { return 0; }
    virtual int OnLButtonDblClk(PageViewItem*, uint32_t, IntPoint*) { return 0; }
    virtual int OnMouseMove(PageViewItem*, uint32_t, IntPoint*) { return 0; }
    virtual int OnRButtonDown(PageViewItem*, uint32_t, IntPoint*) { return 0; }
    virtual int OnRButtonUp(PageViewItem*, uint32_t, IntPoint*) { return 0; }
    virtual int OnMouseWheel(PageViewItem*, uint32_t, int, IntPoint*) { return 0; }
    // Draws the tool's feedback over the pages, with the current page's item.
    virtual void DrawOverlay(PageViewItem*, QPainter*) {}
    virtual int OnKeyDown(uint32_t, uint32_t) { return 0; }
    virtual int OnKeyUp(uint32_t, uint32_t) { return 0; }
    virtual int OnChar(uint32_t, uint32_t) { return 0; }
    // The page view has just undone or redone a step of the document.
    virtual void OnUndoRedo() {}
    // The page view's clipboard and selection commands, offered with the current page's item
    // (null allowed); nonzero when the tool did the work.
    virtual int CopySelection(PageViewItem*) { return 0; }
    virtual int SelectAll(PageViewItem*) { return 0; }
    // A command of the tool's menus or floating toolbar for the page of the item.
    virtual int OnCommand(PageViewItem*, int) { return 0; }
    virtual ~iVktEdt_Tool() = default;
};
