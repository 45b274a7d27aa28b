/*
 * Opens an undo group in the constructor and closes it in the destructor, so an early return still
 * ends the group; without an undo manager both do nothing.
 */
#include "panels/thumbnails/PageOperationSteps.h"

#include <QString>

#include "base/host/DocumentInterface.h"
#include "document/UndoManager.h"

namespace page_steps {

UndoGroup::UndoGroup(DocumentInterface* document, const char* name)
    : manager_(document ? document->GetUndoManager() : nullptr) {
    if (manager_)
        manager_->BeginGroup(QString::fromLatin1(name), 1);
}

UndoGroup::~UndoGroup() {
    if (manager_)
        manager_->EndGroup();
}

}  // namespace page_steps
