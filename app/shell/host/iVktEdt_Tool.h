// iVktEdt_Tool: an interaction tool, known by its name ("Hand", "Highlight", "Ink"...).
//
// These are the operations the host calls; the modules that build tools add the pointer,
// key and drawing operations of the tool interface between them, in their places.
#pragma once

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
    virtual ~iVktEdt_Tool() = default;
};
