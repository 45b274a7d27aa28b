/*
 * Looks up the pan tool's handler; null without a host.
 */
#include "base/host/HandTool.h"

#include "base/host/AppHost.h"

ObjectHandler* HandTool::GetObjectHandler() { return host_ ? host_->GetObjectHandler("Base") : nullptr; }
