// The undo group of a page command: the document's page operations record their own undo
// steps, and the group gathers those of one command under the command's name.
#pragma once

class UndoManager;
class DocumentInterface;

namespace page_steps {

// One undo step, under the name, for the steps recorded while it lives.
class UndoGroup {
public:
    UndoGroup(DocumentInterface* document, const char* name);
    ~UndoGroup();
    UndoGroup(const UndoGroup&) = delete;
    UndoGroup& operator=(const UndoGroup&) = delete;

private:
    UndoManager* manager_;
};

}  // namespace page_steps
