// NoteTextKeeper: a document about to be saved or closed first gets the text being written in
// its open pop-up note, so that the file holds what the user sees.
#pragma once

#include "base/host/Listeners.h"

class AnnotPopups;

class NoteTextKeeper final : public DocumentFrameListener {
public:
    explicit NoteTextKeeper(AnnotPopups& popups) : popups_(popups) {}

    void OnViewActivated(DocumentInterface*) override {}
    void OnDocDeactivated(DocumentInterface*) override {}
    void OnDocumentClosing(DocumentInterface* document) override;
    void OnBeforeSave(DocumentInterface* document) override;
    void OnAfterSave(DocumentInterface*) override {}

private:
    AnnotPopups& popups_;
};
