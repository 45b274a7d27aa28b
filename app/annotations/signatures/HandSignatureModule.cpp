/*
 * Builds the signature tools and the field handler once and gives the host raw pointers to them,
 * while the module keeps ownership; stopping calls Release on the tools without destroying them.
 * The host has to be set before Init, which otherwise does nothing.
 */
#include "annotations/signatures/HandSignatureModule.h"

#include "base/host/AppHost.h"

void HandSignatureModule::Init() {
    if (!host_ || tool_)
        return;
    tool_ = std::make_unique<HandSignatureTool>(HandSignatureStore::UserStore());
    tool_->SetHost(host_);
    host_->AddTool(tool_.get());
    host_->AddDocFrameListener(tool_.get());
    host_->AddSignatureListener(tool_.get());
    fieldTool_ = std::make_unique<SignatureFieldTool>();
    fieldTool_->SetHost(host_);
    host_->AddTool(fieldTool_.get());
    widgetHandler_ = std::make_unique<SignatureWidgetHandler>(*host_);
    host_->AddAnnotHandler(widgetHandler_.get());
}

void HandSignatureModule::Stop() {
    if (tool_)
        tool_->Release();
    if (fieldTool_)
        fieldTool_->Release();
}

ModuleInterface* CreateHandSignatureModule(void*, AppHost* host) {
    auto* module = new HandSignatureModule;
    module->SetHost(host);
    return module;
}
