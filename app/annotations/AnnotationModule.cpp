#include "annotations/AnnotationModule.h"

#include "IPDF_Annot.h"
#include "annotations/AnnotHandler.h"
#include "annotations/AnnotSaveRebinder.h"
#include "annotations/AnnotWorkspace.h"
#include "annotations/CVktEdt_AnnotRouter.h"
#include "annotations/CVktEdt_FreeTextTool.h"
#include "annotations/DesktopLinkOpener.h"
#include "annotations/LinkAnnotHandler.h"
#include "shell/host/iVktEdt_AppHost.h"

AnnotationModule::AnnotationModule() = default;

AnnotationModule::~AnnotationModule() = default;

void AnnotationModule::Init() {
    if (!host_ || workspace_)
        return;
    workspace_ = std::make_unique<AnnotWorkspace>(*host_, std::make_unique<DesktopLinkOpener>(*host_));
    AnnotWorkspace& w = *workspace_;
    handlers_.push_back(std::make_unique<BoxAnnotHandler>(w, kAnnotCircle, "Annot_Ellipse"));
    handlers_.push_back(std::make_unique<BoxAnnotHandler>(w, kAnnotSquare, "Annot_Rect"));
    handlers_.push_back(std::make_unique<BoxAnnotHandler>(w, kAnnotStamp, "Annot_Rect"));
    handlers_.push_back(std::make_unique<PointsAnnotHandler>(w, kAnnotLine, "Annot_Line", false));
    handlers_.push_back(std::make_unique<PointsAnnotHandler>(w, kAnnotPolygon, "Annot_Polygon", true));
    handlers_.push_back(std::make_unique<PointsAnnotHandler>(w, kAnnotPolyLine, "Annot_Polyline", false));
    handlers_.push_back(std::make_unique<InkAnnotHandler>(w));
    handlers_.push_back(std::make_unique<FixedAnnotHandler>(w, kAnnotText, "Annot_StickNote"));
    handlers_.push_back(std::make_unique<FreeTextAnnotHandler>(w));
    handlers_.push_back(std::make_unique<LinkAnnotHandler>(w));
    for (const int markup : {kAnnotHighlight, kAnnotUnderline, kAnnotSquiggly, kAnnotStrikeOut, kAnnotCaret})
        handlers_.push_back(std::make_unique<FixedAnnotHandler>(w, markup, "Annot_Comment"));
    for (const std::unique_ptr<AnnotHandler>& handler : handlers_) {
        host_->AddAnnotHandler(handler.get());
        host_->AddSelectionHandler(handler.get());
    }
    router_ = std::make_unique<CVktEdt_AnnotRouter>(*host_);
    host_->AddObjectHandler(router_.get());
    freeTextTool_ = std::make_unique<CVktEdt_FreeTextTool>(*host_);
    host_->AddTool(freeTextTool_.get());
    rebinder_ = std::make_unique<AnnotSaveRebinder>();
    host_->AddDocFrameListener(rebinder_.get());
}

iVktEdt_Module* CreateAnnotationToolModule(void*, iVktEdt_AppHost* host) {
    auto* module = new AnnotationModule;
    module->SetHost(host);
    return module;
}
