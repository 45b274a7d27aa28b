// The module "Signature": it makes the hand-signature tool and registers it with the host as
// a tool, a document-window listener and a signature listener, the tool that drags a digital
// signature's field and the handler of signature fields on the pages.
#pragma once

#include <memory>

#include "annotations/signatures/HandSignatureTool.h"
#include "annotations/signatures/SignatureFieldTool.h"
#include "annotations/signatures/SignatureWidgetHandler.h"
#include "base/host/ModuleInterface.h"

class HandSignatureModule final : public ModuleInterface {
public:
    const char* GetName() override { return "Signature"; }
    void SetHost(AppHost* host) override { host_ = host; }
    void Stop() override;
    void Reserved3() override {}
    void Init() override;

private:
    AppHost* host_ = nullptr;
    std::unique_ptr<HandSignatureTool> tool_;
    std::unique_ptr<SignatureFieldTool> fieldTool_;
    std::unique_ptr<SignatureWidgetHandler> widgetHandler_;
};

ModuleInterface* CreateHandSignatureModule(void* instance, AppHost* host);
