// EditContentModule ("EditContent"): content editing as a feature module. Its start
// creates the paragraph tool "EditPara" and the image placing tool "AddImage" and registers
// them, with the paragraph tool's window and text-format listeners, with the host.
#pragma once

#include <memory>

#include "base/host/ModuleInterface.h"

class AddImageTool;
class EditParagraphTool;

class EditContentModule final : public ModuleInterface {
public:
    EditContentModule();
    ~EditContentModule() override;

    const char* GetName() override { return "EditContent"; }
    void SetHost(AppHost* host) override { host_ = host; }
    void Stop() override;
    void Reserved3() override {}
    void Init() override;

private:
    AppHost* host_ = nullptr;
    std::unique_ptr<EditParagraphTool> editPara_;
    std::unique_ptr<AddImageTool> addImage_;
};

ModuleInterface* CreateEditContentToolModule(void* instance, AppHost* host);
