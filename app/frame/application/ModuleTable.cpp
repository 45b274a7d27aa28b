// The four feature modules, named and registered with the host. Until their subsystems
// build them out they register nothing of their own; each subsystem replaces its factory
// here with its own.
#include "frame/application/ModuleTable.h"

#include <string>

#include "annotations/AnnotationModule.h"
#include "editing/EditContentModule.h"
#include "view/SelectTextModule.h"

namespace {

class NamedModule final : public iVktEdt_Module {
public:
    explicit NamedModule(const char* name) : name_(name) {}
    const char* GetName() override { return name_.c_str(); }
    void SetHost(iVktEdt_AppHost*) override {}
    void Stop() override {}
    void Reserved3() override {}
    void Init() override {}

private:
    std::string name_;
};

iVktEdt_Module* MakeModule(const char* name, iVktEdt_AppHost* host) {
    auto* module = new NamedModule(name);
    module->SetHost(host);
    return module;
}

}  // namespace

iVktEdt_Module* CreateSelectTextModule(void* instance, iVktEdt_AppHost* host) {
    return CreateSelectTextToolModule(instance, host);
}

iVktEdt_Module* CreateEditContentModule(void* instance, iVktEdt_AppHost* host) {
    return CreateEditContentToolModule(instance, host);
}

iVktEdt_Module* CreateAnnotationModule(void* instance, iVktEdt_AppHost* host) {
    return CreateAnnotationToolModule(instance, host);
}

iVktEdt_Module* CreateSignatureModule(void*, iVktEdt_AppHost* host) { return MakeModule("Signature", host); }
