// FreeTextDocumentWatch: a text box edited in place is finished before its document is saved
// (saving may read the document anew, and a new box left empty is not kept), and let go when
// its document closes.
#pragma once

#include "base/host/iVktEdt_Listeners.h"

class iVktEdt_AppHost;

class FreeTextDocumentWatch final : public iVktEdt_DocFrameListener {
public:
    explicit FreeTextDocumentWatch(iVktEdt_AppHost& host) : host_(host) {}

    void OnViewActivated(iVktEdt_Document*) override {}
    void OnDocDeactivated(iVktEdt_Document*) override {}
    void OnDocumentClosing(iVktEdt_Document* document) override;
    void OnBeforeSave(iVktEdt_Document* document) override;
    void OnAfterSave(iVktEdt_Document*) override {}

private:
    iVktEdt_AppHost& host_;
};
