// The module "module_annotation": it makes the annotation creation tools, the annotation
// handlers, the "Annot" router and what they share, registers them with the host and keeps
// them as long as it lives.
#pragma once

#include <memory>
#include <vector>

#include "base/host/ModuleInterface.h"

class AnnotHandler;
class AnnotSaveRebinder;
class AnnotWorkspace;
class AnnotRouter;
class NoteTextKeeper;
class FreeTextDocumentWatch;
class MediaPlayerKeeper;
class ToolInterface;

class AnnotationModule final : public ModuleInterface {
public:
    AnnotationModule();
    ~AnnotationModule() override;

    const char* GetName() override { return "module_annotation"; }
    void SetHost(AppHost* host) override { host_ = host; }
    void Stop() override {}
    void Reserved3() override {}
    void Init() override;

    // What the handlers share; null before Init.
    AnnotWorkspace* Workspace() const { return workspace_.get(); }
    // The media player of the rich-media annotations; null before Init.
    MediaPlayerKeeper* MediaPlayers() const { return mediaPlayers_.get(); }

private:
    // Registers the tool (or the handler with its selection handler) and keeps it.
    void AddTool(std::unique_ptr<ToolInterface> tool);
    void AddHandler(std::unique_ptr<AnnotHandler> handler);

    AppHost* host_ = nullptr;
    std::unique_ptr<AnnotWorkspace> workspace_;
    std::unique_ptr<AnnotRouter> router_;
    std::vector<std::unique_ptr<AnnotHandler>> handlers_;
    std::unique_ptr<NoteTextKeeper> noteKeeper_;
    std::unique_ptr<AnnotSaveRebinder> rebinder_;
    std::unique_ptr<FreeTextDocumentWatch> freeTextWatch_;
    std::unique_ptr<MediaPlayerKeeper> mediaPlayers_;
    // The tools, in the order they were registered.
    std::vector<std::unique_ptr<ToolInterface>> tools_;
};

ModuleInterface* CreateAnnotationToolModule(void* instance, AppHost* host);
