// The module "SelectText": it makes the text selection tool and registers it with the host,
// and keeps it as long as the module lives.
#pragma once

#include <memory>

#include "base/host/ModuleInterface.h"
#include "view/SelectTextTool.h"

class SelectTextModule final : public ModuleInterface {
public:
    const char* GetName() override { return SelectTextTool::kName; }
    void SetHost(AppHost* host) override { host_ = host; }
    void Stop() override;
    void Reserved3() override {}
    void Init() override;

private:
    AppHost* host_ = nullptr;
    std::unique_ptr<SelectTextTool> tool_;
};

ModuleInterface* CreateSelectTextToolModule(void* instance, AppHost* host);
