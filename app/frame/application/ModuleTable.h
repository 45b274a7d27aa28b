// The feature modules the program makes at start-up, in this order: the view module
// "SelectText", content editing "EditContent", annotations "module_annotation" and
// signatures "Signature". Each factory gets the program's instance handle and the host.
#pragma once

#include <array>

#include "base/host/ModuleInterface.h"

ModuleInterface* CreateSelectTextModule(void* instance, AppHost* host);
ModuleInterface* CreateEditContentModule(void* instance, AppHost* host);
ModuleInterface* CreateAnnotationModule(void* instance, AppHost* host);
ModuleInterface* CreateSignatureModule(void* instance, AppHost* host);

inline constexpr std::array<VktModuleFactory, 4> kModuleFactories = {CreateSelectTextModule, CreateEditContentModule,
                                                                     CreateAnnotationModule, CreateSignatureModule};
