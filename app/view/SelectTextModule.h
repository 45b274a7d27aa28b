// The module "SelectText": it makes the text selection tool and registers it with the host,
// and keeps it as long as the module lives.
#pragma once

#include <memory>

#include "base/host/iVktEdt_Module.h"
#include "view/SelectTextTool.h"

class SelectTextModule final : public iVktEdt_Module {
public:
    const char* GetName() override { return SelectTextTool::kName; }
    void SetHost(iVktEdt_AppHost* host) override { host_ = host; }
    void Stop() override;
    void Reserved3() override {}
    void Init() override;

private:
    iVktEdt_AppHost* host_ = nullptr;
    std::unique_ptr<SelectTextTool> tool_;
};

iVktEdt_Module* CreateSelectTextToolModule(void* instance, iVktEdt_AppHost* host);
