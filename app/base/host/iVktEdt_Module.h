// iVktEdt_Module: a feature module, made at start-up by its factory with the host and kept in
// the host's module list.
#pragma once

class iVktEdt_AppHost;

class iVktEdt_Module {
public:
    virtual const char* GetName() = 0;
    virtual void SetHost(iVktEdt_AppHost* host) = 0;
    // Called by the host's shutdown.
    virtual void Stop() = 0;
    virtual void Reserved3() = 0;
    // Registers the module's tools, handlers and listeners with the host.
    virtual void Init() = 0;
    virtual ~iVktEdt_Module() = default;
};

// The factory every module offers: the program's instance handle and the host.
using VktModuleFactory = iVktEdt_Module* (*)(void* instance, iVktEdt_AppHost* host);
