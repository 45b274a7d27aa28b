// One undo step for the page operations of one AI command: the document's operations record
// their own steps, and the group gathers them under the command's name. The command marks the
// document changed while the group is open, so that the group's step accounts for the change
// and undoing it brings the document back to its saved state.
#pragma once

#include <QString>

#include "base/host/DocumentInterface.h"
#include "document/UndoManager.h"

namespace ai_commands {

class CommandUndoGroup {
public:
    CommandUndoGroup(DocumentInterface& document, const QString& name) : manager_(document.GetUndoManager()) {
        if (manager_)
            manager_->BeginGroup(name, 1);
    }
    ~CommandUndoGroup() {
        if (manager_)
            manager_->EndGroup();
    }
    CommandUndoGroup(const CommandUndoGroup&) = delete;
    CommandUndoGroup& operator=(const CommandUndoGroup&) = delete;

private:
    UndoManager* manager_;
};

}  // namespace ai_commands
