/*
 * Sends events on page objects to the host's "Base" handler; null without a host.
 */
#include "shell/host/HandTool.h"

#include "shell/host/iVktEdt_AppHost.h"

iVktEdt_ObjectHandler* HandTool::GetObjectHandler() { return host_ ? host_->GetObjectHandler("Base") : nullptr; }
