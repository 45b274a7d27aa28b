// FreeTextDocumentWatch: a text box edited in place is finished before its document is saved
// (saving may read the document anew, and a new box left empty is not kept), and let go when
// its document closes.
#pragma once

#include "base/host/Listeners.h"

class AppHost;

class FreeTextDocumentWatch final : public DocumentFrameListener {
public:
    explicit FreeTextDocumentWatch(AppHost& host) : host_(host) {}

    void OnViewActivated(DocumentInterface*) override {}
    void OnDocDeactivated(DocumentInterface*) override {}
    void OnDocumentClosing(DocumentInterface* document) override;
    void OnBeforeSave(DocumentInterface* document) override;
    void OnAfterSave(DocumentInterface*) override {}

private:
    AppHost& host_;
};
