/*
 * Builds the annotation part of the program at Init and hands it to the host. The workspace comes
 * first, because most tools and handlers take a reference to it; the tools and handlers then go
 * through AddTool and AddHandler, and the router and document listeners are registered directly.
 * The host is given raw pointers throughout while this module keeps the owning ones, so the
 * objects stay valid for the host just as long as the module lives. SetHost has to come before
 * Init.
 */
#include "annotations/AnnotationModule.h"

#include <QApplication>
#include <QMessageBox>
#include <QStandardPaths>

#include "IPDF_Annot.h"
#include "annotations/AnnotHandler.h"
#include "annotations/AnnotSaveRebinder.h"
#include "annotations/AnnotWorkspace.h"
#include "annotations/AnnotRouter.h"
#include "annotations/FreeTextTool.h"
#include "annotations/DesktopLinkOpener.h"
#include "annotations/FreeTextDocumentWatch.h"
#include "annotations/LinkAnnotHandler.h"
#include "annotations/NoteTextKeeper.h"
#include "annotations/media/MediaAnnotHandler.h"
#include "annotations/media/MediaInsertTool.h"
#include "annotations/media/MediaPlayerKeeper.h"
#include "annotations/media/MediaInsertion.h"
#include "annotations/tools/AnnotSettings.h"
#include "annotations/tools/BoxShapeTool.h"
#include "annotations/tools/EraserTool.h"
#include "annotations/tools/InkTool.h"
#include "annotations/tools/LineTool.h"
#include "annotations/tools/NoteTool.h"
#include "annotations/tools/RectLinkTool.h"
#include "annotations/tools/StampTool.h"
#include "annotations/tools/RedactTool.h"
#include "annotations/tools/TextMarkupTool.h"
#include "annotations/tools/VertexShapeTool.h"
#include "base/host/AppHost.h"

AnnotationModule::AnnotationModule() = default;

// Release is called while the vector still owns the tools; the objects themselves are deleted
// afterwards with the members. Members go in reverse order of declaration, so workspace_, declared
// ahead of the other owned objects, outlives the tools and handlers that were built with a
// reference to it.
AnnotationModule::~AnnotationModule() {
    for (const std::unique_ptr<ToolInterface>& tool : tools_)
        tool->Release();
    AnnotSettings::FreeInstance();
}

void AnnotationModule::Init() {
    // Without a host there is nothing to register with. An existing workspace_ means Init has
    // already run, and a second run would register the whole set again.
    if (!host_ || workspace_)
        return;
    workspace_ = std::make_unique<AnnotWorkspace>(*host_, std::make_unique<DesktopLinkOpener>(*host_));
    AnnotWorkspace& w = *workspace_;
    // The host's lists keep this order: a tool is found by name, a handler by its type, the
    // first match wins.
    // The ink tool and its handler are both made before either is registered.
    auto inkTool = std::make_unique<InkTool>(w);
    auto inkHandler = std::make_unique<InkAnnotHandler>(w);
    AddTool(std::move(inkTool));
    AddHandler(std::move(inkHandler));
    router_ = std::make_unique<AnnotRouter>(*host_);
    host_->AddObjectHandler(router_.get());
    AddTool(std::make_unique<EraserTool>());
    AddTool(std::make_unique<NoteTool>(w));
    AddHandler(std::make_unique<FixedAnnotHandler>(w, kAnnotText, "Annot_StickNote"));
    AddTool(std::make_unique<RectLinkTool>());
    AddHandler(std::make_unique<LinkAnnotHandler>(w));
    // Two tools can feed one handler: the Line and Distance modes are separate tools, but both are
    // followed by the single handler for kAnnotLine. The polygon and polyline pairs below work the
    // same way.
    AddTool(std::make_unique<LineTool>(w, LineTool::Mode::Line));
    AddTool(std::make_unique<LineTool>(w, LineTool::Mode::Distance));
    AddHandler(std::make_unique<PointsAnnotHandler>(w, kAnnotLine, "Annot_Line", false));
    AddTool(std::make_unique<RectangleTool>(w));
    AddHandler(std::make_unique<BoxAnnotHandler>(w, kAnnotSquare, "Annot_Rect"));
    AddTool(std::make_unique<EllipseTool>(w));
    AddHandler(std::make_unique<BoxAnnotHandler>(w, kAnnotCircle, "Annot_Ellipse"));
    AddTool(std::make_unique<PolygonTool>(w, false));
    AddTool(std::make_unique<PolygonTool>(w, true));
    AddHandler(std::make_unique<PointsAnnotHandler>(w, kAnnotPolygon, "Annot_Polygon", true));
    AddTool(std::make_unique<PolylineTool>(w, false));
    AddTool(std::make_unique<PolylineTool>(w, true));
    AddHandler(std::make_unique<PointsAnnotHandler>(w, kAnnotPolyLine, "Annot_Polyline", false));
    AddHandler(std::make_unique<FreeTextAnnotHandler>(w));
    AddTool(std::make_unique<StampTool>());
    AddHandler(std::make_unique<BoxAnnotHandler>(w, kAnnotStamp, "Annot_Rect"));
    AddTool(std::make_unique<RedactTool>());
    AddHandler(std::make_unique<BoxAnnotHandler>(w, kAnnotRedact, "Annot_Rect"));
    // One table entry yields a tool and a handler for the same annotation type, so a new markup
    // kind added to the table is registered on both sides.
    for (const MarkupToolKind& markup : kMarkupToolKinds) {
        AddTool(std::make_unique<MarkupTool>(w, markup));
        AddHandler(std::make_unique<FixedAnnotHandler>(w, markup.type, "Annot_Comment"));
    }
    for (const FreeTextToolKind& text : FreeTextTool::kKinds)
        AddTool(std::make_unique<FreeTextTool>(*host_, text));
    // The active window is looked up when the chooser is called, not here, so the dialog gets the
    // window in use at that moment. The flag passed in is ignored.
    const MediaChooser chooser = [](bool) { return ChooseMediaToInsert(QApplication::activeWindow()); };
    AddTool(std::make_unique<MediaInsertTool>(*host_, false, chooser));
    AddTool(std::make_unique<MediaInsertTool>(*host_, true, chooser));
    // Must exist before the media handler below, which is built with a reference to it.
    mediaPlayers_ = std::make_unique<MediaPlayerKeeper>(
        [](const QString& text) { QMessageBox::warning(QApplication::activeWindow(), QStringLiteral("Media"), text); });
    host_->AddDocFrameListener(mediaPlayers_.get());
    AddHandler(std::make_unique<MediaAnnotHandler>(w, *mediaPlayers_,
                                                   QStandardPaths::writableLocation(QStandardPaths::TempLocation)));
    noteKeeper_ = std::make_unique<NoteTextKeeper>(w.Popups());
    host_->AddDocFrameListener(noteKeeper_.get());
    freeTextWatch_ = std::make_unique<FreeTextDocumentWatch>(*host_);
    host_->AddDocFrameListener(freeTextWatch_.get());
    rebinder_ = std::make_unique<AnnotSaveRebinder>();
    host_->AddDocFrameListener(rebinder_.get());
}

// The tool gets its host before the host sees it. The raw pointer is handed over before the move;
// moving the unique_ptr into the vector does not move the tool, so the host's pointer stays good.
void AnnotationModule::AddTool(std::unique_ptr<ToolInterface> tool) {
    tool->SetHost(host_);
    host_->AddTool(tool.get());
    tools_.push_back(std::move(tool));
}

// One object is registered in two roles, as annotation handler and as selection handler, and is
// kept once.
void AnnotationModule::AddHandler(std::unique_ptr<AnnotHandler> handler) {
    host_->AddAnnotHandler(handler.get());
    host_->AddSelectionHandler(handler.get());
    handlers_.push_back(std::move(handler));
}

// The module is returned with its host set but with nothing registered yet; that waits for Init.
// The first parameter is not used.
ModuleInterface* CreateAnnotationToolModule(void*, AppHost* host) {
    auto* module = new AnnotationModule;
    module->SetHost(host);
    return module;
}
