// ModuleInterface: a feature module, made at start-up by its factory with the host and kept in
// the host's module list.
#pragma once

class AppHost;

class ModuleInterface {
public:
    virtual const char* GetName() = 0;
    virtual void SetHost(AppHost* host) = 0;
    // Called by the host's shutdown.
    virtual void Stop() = 0;
    virtual void Reserved3() = 0;
    // Registers the module's tools, handlers and listeners with the host.
    virtual void Init() = 0;
    virtual ~ModuleInterface() = default;
};

// The factory every module offers: the program's instance handle and the host.
using VktModuleFactory = ModuleInterface* (*)(void* instance, AppHost* host);
