// The undo step of page marks stamped or removed by one command. What the listed pages draw is
// kept as it was before and as it became, each time in a document of its own, so the step
// outlives a save that reads the document again. Undo and redo put that drawing back on the
// very same pages; the annotations the user made there stay as they are.
#pragma once

#include <QString>

#include <memory>

#include "base/engine/EngineHandle.h"
#include "base/host/Listeners.h"
#include "document/UndoAction.h"

class AppHostCore;
class DocumentInterface;

// The name of the undo step that stamps (or removes) marks of the designer's kind.
QString PageMarkStepName(int markType, bool removing);

class PageMarkUndo final : public UndoAction {
public:
    // Keeps the pages as they are now; null when they cannot be kept.
    static std::unique_ptr<PageMarkUndo, UndoActionReleaser> Before(DocumentInterface& document, AppHostCore& host,
                                                                    QString name, PageIndexArray pages);
    // Keeps the pages as they are after the change; false when they cannot be kept.
    bool CaptureAfter();

    void Release() override { delete this; }
    QString GetName() const override { return name_; }
    void Undo() override { Show(before_.get()); }
    void Redo() override { Show(after_.get()); }
    void Refresh() override {}

private:
    PageMarkUndo(DocumentInterface& document, AppHostCore& host, QString name, PageIndexArray pages)
        : document_(document), host_(host), name_(std::move(name)), pages_(std::move(pages)) {}
    ~PageMarkUndo() override = default;
    EngineDocumentHandle Keep() const;
    void Show(IPDF_Document* kept);

    DocumentInterface& document_;
    AppHostCore& host_;
    const QString name_;
    const PageIndexArray pages_;
    EngineDocumentHandle before_;
    EngineDocumentHandle after_;
};
