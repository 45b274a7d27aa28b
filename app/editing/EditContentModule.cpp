/*
 * Creates the two content editing tools, which the module owns, and hands plain pointers to the
 * host, which must be set before Init.
 */
#include "editing/EditContentModule.h"

#include "base/host/AppHost.h"
#include "editing/AddImageTool.h"
#include "editing/EditParagraphTool.h"

EditContentModule::EditContentModule() = default;

EditContentModule::~EditContentModule() = default;

void EditContentModule::Init() {
    // A second Init keeps the existing tools, because replacing them would destroy objects the
    // host has already been given.
    if (!host_ || editPara_)
        return;
    editPara_ = std::make_unique<EditParagraphTool>();
    editPara_->SetHost(host_);
    host_->AddTool(editPara_.get());
    host_->AddDocFrameListener(editPara_.get());
    host_->AddTextFormatListener(editPara_.get());
    addImage_ = std::make_unique<AddImageTool>();
    addImage_->SetHost(host_);
    host_->AddTool(addImage_.get());
}

void EditContentModule::Stop() {
    if (editPara_)
        editPara_->Release();
    if (addImage_)
        addImage_->Release();
}

ModuleInterface* CreateEditContentToolModule(void*, AppHost* host) {
    auto* module = new EditContentModule;
    module->SetHost(host);
    return module;
}
