// CVktEdt_EditContentModule ("EditContent"): content editing as a feature module. Its start
// creates the paragraph tool "EditPara" and the image placing tool "AddImage" and registers
// them, with the paragraph tool's window and text-format listeners, with the host.
#pragma once

#include <memory>

#include "base/host/iVktEdt_Module.h"

class CVktEdt_AddImageTool;
class CVktEdt_EditParaTool;

class CVktEdt_EditContentModule final : public iVktEdt_Module {
public:
    CVktEdt_EditContentModule();
    ~CVktEdt_EditContentModule() override;

    const char* GetName() override { return "EditContent"; }
    void SetHost(iVktEdt_AppHost* host) override { host_ = host; }
    void Stop() override;
    void Reserved3() override {}
    void Init() override;

private:
    iVktEdt_AppHost* host_ = nullptr;
    std::unique_ptr<CVktEdt_EditParaTool> editPara_;
    std::unique_ptr<CVktEdt_AddImageTool> addImage_;
};

iVktEdt_Module* CreateEditContentToolModule(void* instance, iVktEdt_AppHost* host);
