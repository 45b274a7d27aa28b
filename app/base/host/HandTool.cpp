#include "base/host/HandTool.h"

#include "base/host/iVktEdt_AppHost.h"

iVktEdt_ObjectHandler* HandTool::GetObjectHandler() { return host_ ? host_->GetObjectHandler("Base") : nullptr; }
