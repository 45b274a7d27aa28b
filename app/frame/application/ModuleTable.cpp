// The four feature modules, named and registered with the host.
#include "frame/application/ModuleTable.h"

#include "annotations/AnnotationModule.h"
#include "annotations/signatures/HandSignatureModule.h"
#include "editing/EditContentModule.h"
#include "view/SelectTextModule.h"

// Forwards each of the four table entries to the factory of its feature module, passing the
// instance handle and the host through unchanged. The wrappers hold no state, so the header's
// array can name them without including a module's own header.
ModuleInterface* CreateSelectTextModule(void* instance, AppHost* host) {
    return CreateSelectTextToolModule(instance, host);
}

ModuleInterface* CreateEditContentModule(void* instance, AppHost* host) {
    return CreateEditContentToolModule(instance, host);
}

ModuleInterface* CreateAnnotationModule(void* instance, AppHost* host) {
    return CreateAnnotationToolModule(instance, host);
}

ModuleInterface* CreateSignatureModule(void* instance, AppHost* host) {
    return CreateHandSignatureModule(instance, host);
}
