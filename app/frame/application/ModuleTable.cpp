// The four feature modules, named and registered with the host.
#include "frame/application/ModuleTable.h"

#include "annotations/AnnotationModule.h"
#include "annotations/signatures/HandSignatureModule.h"
#include "editing/EditContentModule.h"
#include "view/SelectTextModule.h"

iVktEdt_Module* CreateSelectTextModule(void* instance, iVktEdt_AppHost* host) {
    return CreateSelectTextToolModule(instance, host);
}

iVktEdt_Module* CreateEditContentModule(void* instance, iVktEdt_AppHost* host) {
    return CreateEditContentToolModule(instance, host);
}

iVktEdt_Module* CreateAnnotationModule(void* instance, iVktEdt_AppHost* host) {
    return CreateAnnotationToolModule(instance, host);
}

iVktEdt_Module* CreateSignatureModule(void* instance, iVktEdt_AppHost* host) {
    return CreateHandSignatureModule(instance, host);
}
