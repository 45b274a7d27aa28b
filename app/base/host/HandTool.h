// HandTool: the pan tool "Hand", current whenever no other tool is. Its object handler is the
// "Base" router, so with the pan tool current every event on a page object goes there.
// Panning itself is the page view's.
#pragma once

#include "base/host/ToolInterface.h"

class HandTool final : public ToolInterface {
public:
    void SetHost(AppHost* host) override { host_ = host; }
    void Release() override {}
    const char* GetName() override { return "Hand"; }
    void Activate(int) override {}
    void Deactivate(ToolInterface*) override {}
    ObjectHandler* GetObjectHandler() override;

private:
    AppHost* host_ = nullptr;
};
