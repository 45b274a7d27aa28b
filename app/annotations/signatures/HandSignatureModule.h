// The module "Signature": it makes the hand-signature tool and registers it with the host as
// a tool, a document-window listener and a signature listener, and the tool that drags a
// digital signature's field.
#pragma once

#include <memory>

#include "annotations/signatures/HandSignatureTool.h"
#include "annotations/signatures/SignatureFieldTool.h"
#include "base/host/iVktEdt_Module.h"

class HandSignatureModule final : public iVktEdt_Module {
public:
    const char* GetName() override { return "Signature"; }
    void SetHost(iVktEdt_AppHost* host) override { host_ = host; }
    void Stop() override;
    void Reserved3() override {}
    void Init() override;

private:
    iVktEdt_AppHost* host_ = nullptr;
    std::unique_ptr<HandSignatureTool> tool_;
    std::unique_ptr<SignatureFieldTool> fieldTool_;
};

iVktEdt_Module* CreateHandSignatureModule(void* instance, iVktEdt_AppHost* host);
