#include "editing/EditContentModule.h"

#include "base/host/iVktEdt_AppHost.h"
#include "editing/AddImageTool.h"
#include "editing/EditParaTool.h"

CVktEdt_EditContentModule::CVktEdt_EditContentModule() = default;

CVktEdt_EditContentModule::~CVktEdt_EditContentModule() = default;

void CVktEdt_EditContentModule::Init() {
    if (!host_ || editPara_)
        return;
    editPara_ = std::make_unique<CVktEdt_EditParaTool>();
    editPara_->SetHost(host_);
    host_->AddTool(editPara_.get());
    host_->AddDocFrameListener(editPara_.get());
    host_->AddTextFormatListener(editPara_.get());
    addImage_ = std::make_unique<CVktEdt_AddImageTool>();
    addImage_->SetHost(host_);
    host_->AddTool(addImage_.get());
}

void CVktEdt_EditContentModule::Stop() {
    if (editPara_)
        editPara_->Release();
    if (addImage_)
        addImage_->Release();
}

iVktEdt_Module* CreateEditContentToolModule(void*, iVktEdt_AppHost* host) {
    auto* module = new CVktEdt_EditContentModule;
    module->SetHost(host);
    return module;
}
