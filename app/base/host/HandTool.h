// HandTool: the pan tool "Hand", current whenever no other tool is. Its object handler is the
// "Base" router, so with the pan tool current every event on a page object goes there.
// Panning itself is the page view's.
#pragma once

#include "base/host/iVktEdt_Tool.h"

class HandTool final : public iVktEdt_Tool {
public:
    void SetHost(iVktEdt_AppHost* host) override { host_ = host; }
    void Release() override {}
    const char* GetName() override { return "Hand"; }
    void Activate(int) override {}
    void Deactivate(iVktEdt_Tool*) override {}
    iVktEdt_ObjectHandler* GetObjectHandler() override;

private:
    iVktEdt_AppHost* host_ = nullptr;
};
