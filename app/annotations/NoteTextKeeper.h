// NoteTextKeeper: a document about to be saved or closed first gets the text being written in
// its open pop-up note, so that the file holds what the user sees.
#pragma once

#include "base/host/iVktEdt_Listeners.h"

class AnnotPopups;

class NoteTextKeeper final : public iVktEdt_DocFrameListener {
public:
    explicit NoteTextKeeper(AnnotPopups& popups) : popups_(popups) {}

    void OnViewActivated(iVktEdt_Document*) override {}
    void OnDocDeactivated(iVktEdt_Document*) override {}
    void OnDocumentClosing(iVktEdt_Document* document) override;
    void OnBeforeSave(iVktEdt_Document* document) override;
    void OnAfterSave(iVktEdt_Document*) override {}

private:
    AnnotPopups& popups_;
};
