/*
 * Init creates the tool and registers it with the host, needing SetHost first and doing nothing
 * when repeated; Stop resets the tool but keeps it owned.
 */
#include "view/SelectTextModule.h"

#include "base/host/AppHost.h"

void SelectTextModule::Init() {
    if (!host_ || tool_)
        return;
    tool_ = std::make_unique<SelectTextTool>();
    tool_->SetHost(host_);
    host_->AddTool(tool_.get());
}

void SelectTextModule::Stop() {
    if (tool_)
        tool_->Release();
}

ModuleInterface* CreateSelectTextToolModule(void*, AppHost* host) {
    auto* module = new SelectTextModule;
    module->SetHost(host);
    return module;
}
