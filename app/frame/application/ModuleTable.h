// The feature modules the program makes at start-up, in this order: the view module
// "SelectText", content editing "EditContent", annotations "module_annotation" and
// signatures "Signature". Each factory gets the program's instance handle and the host.
#pragma once

#include <array>

#include "base/host/iVktEdt_Module.h"

iVktEdt_Module* CreateSelectTextModule(void* instance, iVktEdt_AppHost* host);
iVktEdt_Module* CreateEditContentModule(void* instance, iVktEdt_AppHost* host);
iVktEdt_Module* CreateAnnotationModule(void* instance, iVktEdt_AppHost* host);
iVktEdt_Module* CreateSignatureModule(void* instance, iVktEdt_AppHost* host);

inline constexpr std::array<VktModuleFactory, 4> kModuleFactories = {
    CreateSelectTextModule, CreateEditContentModule, CreateAnnotationModule, CreateSignatureModule};
