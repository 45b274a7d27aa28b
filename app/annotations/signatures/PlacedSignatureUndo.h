// Placing a hand signature as an undo step: undo takes the placed signature off its page, redo
// puts a copy of it back where it was. The signature is found again by the id it carries (its
// user data), never by a pointer, since the page's objects may be rebuilt in between.
#pragma once

#include <QString>

#include <functional>

#include "IPDF_PageObject.h"
#include "base/engine/EngineHandle.h"
#include "document/UndoAction.h"

class DocumentInterface;

class PlacedSignatureUndo final : public UndoAction {
public:
    // signature: just placed on the page with the index, carrying a nonzero id. forget is told
    // of the signature before undo takes it off its page.
    PlacedSignatureUndo(DocumentInterface* document, int pageIndex, IPDF_PageObject* signature, QString name,
                        std::function<void(IPDF_PageObject*)> forget);

    void Release() override { delete this; }
    QString GetName() const override { return name_; }
    void Undo() override;
    void Redo() override;
    void Refresh() override {}

private:
    ~PlacedSignatureUndo() override = default;

    DocumentInterface* document_;
    int pageIndex_;
    int objectIndex_ = -1;
    int signatureId_;
    EngineHandle<IPDF_PageObject> copy_;
    QString name_;
    std::function<void(IPDF_PageObject*)> forget_;
};
