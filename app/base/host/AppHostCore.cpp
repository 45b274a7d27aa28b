#include "base/host/AppHostCore.h"

#include <strings.h>

#include <cstring>

#include "IPDF_Annot.h"
#include "IPDF_Document.h"
#include "IPDF_Page.h"
#include "pdsdk.h"
#include "base/fonts/CFontList.h"
#include "base/host/CVktEdt_BaseRouter.h"
#include "base/host/ForwardCall.h"
#include "base/host/HandTool.h"
#include "base/host/iVktEdt_AnnotHandler.h"
#include "base/host/iVktEdt_Document.h"
#include "base/host/iVktEdt_Module.h"
#include "base/host/iVktEdt_ObjectHandler.h"
#include "base/host/iVktEdt_Tool.h"

namespace {

bool SameName(const char* a, const char* b) { return a && b && std::strcmp(a, b) == 0; }

bool SameNameIgnoringCase(const char* a, const char* b) { return a && b && strcasecmp(a, b) == 0; }

// The record's values when no theme is running.
constexpr uint32_t kDefaultThemeColors[20] = {
    0xF0F0F0, 0xF0F0F0, 0xD7D7D7, 0,        0x3C3C3C, 0x8C8C8C, 0xFF7974, 0xFFFFFF, 0xFFFFFF, 0xD7D7D7,
    0,        0x3C3C3C, 0xFFFFFF, 0,        0x3C3C3C, 0,        0x3D3D3D, 0x9D8C8C, 0x3D3D3D, 0xF0F0F0,
};
constexpr float kDefaultFontSizes[5] = {9.0f, 8.0f, 10.0f, 10.0f, 9.0f};
constexpr int32_t kThemeMetrics[3] = {4, 22, 6};

}  // namespace

AppHostCore::AppHostCore() { annotKindValues_.fill(-1); }

AppHostCore::~AppHostCore() = default;

void AppHostCore::InstallDefaultHandlers() {
    panTool_ = std::make_unique<HandTool>();
    panTool_->SetHost(this);
    AddTool(panTool_.get());
    baseRouter_ = std::make_unique<CVktEdt_BaseRouter>(this);
    AddObjectHandler(baseRouter_.get());
    SetCurrentTool(panTool_.get(), 1);
}

void AppHostCore::ResetState() {
    currentTool_ = nullptr;
    annotKindValues_.fill(-1);
}

void AppHostCore::Shutdown() {
    modules_.Broadcast([](iVktEdt_Module* module) { module->Stop(); });
    modules_.Clear();
    if (panTool_) {
        panTool_->Release();
        if (currentTool_ == panTool_.get())
            currentTool_ = nullptr;
        panTool_.reset();
    }
    baseRouter_.reset();
    docFrameListeners_.Clear();
    objectHandlers_.Clear();
    pageViewListeners_.Clear();
    pageOpListeners_.Clear();
    tools_.Clear();
    observers_.Clear();
    selectionHandlers_.Clear();
    annotHandlers_.Clear();
    currentTool_ = nullptr;
}

iVktEdt_Document* AppHostCore::CreateBlankDocument(float width, float height, int pageCount, const char16_t* path) {
    IPDF_Document* engineDocument = PDSDK_NewDocument();
    if (!engineDocument)
        return nullptr;
    if (engineDocument->CreateNew(width, height, pageCount)) {
        iVktEdt_AppHost* host = this;
        if (iVktEdt_Document* document = host->OpenDocumentWindow(engineDocument, path, 0)) {
            document->SetModified(1);
            return document;
        }
    }
    PDSDK_ReleaseDocument(engineDocument);
    return nullptr;
}

void AppHostCore::SetCurrentToolByName(const char* name, int argument) {
    iVktEdt_AppHost* host = this;
    if (iVktEdt_Tool* tool = host->GetToolByName(name))
        host->SetCurrentTool(tool, argument);
}

void AppHostCore::SetCurrentTool(iVktEdt_Tool* tool, int argument) {
    if (!tool || tool == currentTool_)
        return;
    if (iVktEdt_Tool* previous = currentTool_) {
        currentTool_ = nullptr;
        previous->Deactivate(tool);
    }
    currentTool_ = tool;
    tool->Activate(argument);
}

iVktEdt_Tool* AppHostCore::GetToolByName(const char* name) {
    return tools_.FindFirst([name](iVktEdt_Tool* tool) { return SameName(tool->GetName(), name); });
}

iVktEdt_Module* AppHostCore::GetModuleByName(const char* name) {
    iVktEdt_AppHost* host = this;
    const int count = host->GetModuleCount();
    for (int i = 0; i < count; ++i) {
        iVktEdt_Module* module = modules_.At(i);
        if (module && SameName(module->GetName(), name))
            return module;
    }
    return nullptr;
}

CFontList* AppHostCore::GetFontList() {
    if (!fontList_) {
        fontList_ = std::make_unique<CFontList>();
        fontList_->Enumerate();
    }
    return fontList_.get();
}

iVktEdt_ObjectHandler* AppHostCore::FindObjectHandlerFor(iVktEdt_ViewObject* object) {
    if (iVktEdt_ObjectHandler* own = GetToolObjectHandler())
        return own;
    if (!object || !SameNameIgnoringCase(object->GetTypeName(), "Annot"))
        return nullptr;
    return objectHandlers_.FindFirst(
        [](iVktEdt_ObjectHandler* handler) { return SameNameIgnoringCase(handler->GetFamilyName(), "Base"); });
}

int AppHostCore::DispatchLButtonDown(iVktEdt_ViewHost* view, iVktEdt_ViewObject* object, uint32_t flags,
                                     IntPoint point) {
    return ForwardCall(FindObjectHandlerFor(object), &iVktEdt_ObjectHandler::OnLButtonDown, view, object, flags, point);
}

int AppHostCore::DispatchLButtonUp(iVktEdt_ViewHost* view, iVktEdt_ViewObject* object, uint32_t flags,
                                   IntPoint point) {
    return ForwardCall(FindObjectHandlerFor(object), &iVktEdt_ObjectHandler::OnLButtonUp, view, object, flags, point);
}

int AppHostCore::DispatchLButtonDblClk(iVktEdt_ViewHost* view, iVktEdt_ViewObject* object, uint32_t flags,
                                       IntPoint point) {
    return ForwardCall(FindObjectHandlerFor(object), &iVktEdt_ObjectHandler::OnLButtonDblClk, view, object, flags, point);
}

int AppHostCore::DispatchMouseMove(iVktEdt_ViewHost* view, iVktEdt_ViewObject* object, uint32_t flags,
                                   IntPoint point) {
    return ForwardCall(FindObjectHandlerFor(object), &iVktEdt_ObjectHandler::OnMouseMove, view, object, flags, point);
}

int AppHostCore::DispatchRButtonDown(iVktEdt_ViewHost* view, iVktEdt_ViewObject* object, uint32_t flags,
                                     IntPoint point) {
    return ForwardCall(FindObjectHandlerFor(object), &iVktEdt_ObjectHandler::OnRButtonDown, view, object, flags, point);
}

int AppHostCore::DispatchRButtonUp(iVktEdt_ViewHost* view, iVktEdt_ViewObject* object, uint32_t flags,
                                   IntPoint point) {
    return ForwardCall(FindObjectHandlerFor(object), &iVktEdt_ObjectHandler::OnRButtonUp, view, object, flags, point);
}

int AppHostCore::DispatchExtraEvent(iVktEdt_ViewHost* view, iVktEdt_ViewObject* object, uint32_t flags,
                                    IntPoint point) {
    return ForwardCall(FindObjectHandlerFor(object), &iVktEdt_ObjectHandler::OnExtraEvent, view, object, flags, point);
}

int AppHostCore::DispatchMouseWheel(iVktEdt_ViewHost* view, iVktEdt_ViewObject* object, uint32_t flags,
                                    int16_t delta, IntPoint point) {
    return ForwardCall(FindObjectHandlerFor(object), &iVktEdt_ObjectHandler::OnMouseWheel, view, object, flags, delta, point);
}

void AppHostCore::DispatchMouseEnter(iVktEdt_ViewHost* view, iVktEdt_ViewObject* object) {
    ForwardCall(FindObjectHandlerFor(object), &iVktEdt_ObjectHandler::OnMouseEnter, view, object);
}

void AppHostCore::DispatchMouseLeave(iVktEdt_ViewHost* view, iVktEdt_ViewObject* object) {
    ForwardCall(FindObjectHandlerFor(object), &iVktEdt_ObjectHandler::OnMouseLeave, view, object);
}

iVktEdt_AnnotHandler* AppHostCore::FindHandlerAccepting(IPDF_Annot* annotation) {
    return annotHandlers_.FindFirst([annotation](iVktEdt_AnnotHandler* handler) { return handler->Accepts(annotation); });
}

int AppHostCore::RouteAnnotLButtonDown(void* pageItem, IPDF_Annot* annotation, intptr_t flags, intptr_t point) {
    return ForwardCall(FindHandlerAccepting(annotation), &iVktEdt_AnnotHandler::OnLButtonDown,
                       pageItem, annotation, flags, point);
}

int AppHostCore::RouteAnnotLButtonUp(void* pageItem, IPDF_Annot* annotation, intptr_t flags, intptr_t point) {
    return ForwardCall(FindHandlerAccepting(annotation), &iVktEdt_AnnotHandler::OnLButtonUp,
                       pageItem, annotation, flags, point);
}

int AppHostCore::RouteAnnotLButtonDblClk(void* pageItem, IPDF_Annot* annotation, intptr_t flags, intptr_t point) {
    return ForwardCall(FindHandlerAccepting(annotation), &iVktEdt_AnnotHandler::OnLButtonDblClk,
                       pageItem, annotation, flags, point);
}

int AppHostCore::RouteAnnotMouseMove(void* pageItem, IPDF_Annot* annotation, intptr_t flags, intptr_t point) {
    return ForwardCall(FindHandlerAccepting(annotation), &iVktEdt_AnnotHandler::OnMouseMove,
                       pageItem, annotation, flags, point);
}

int AppHostCore::RouteAnnotMouseWheel(void* pageItem, IPDF_Annot* annotation, intptr_t flags, intptr_t delta,
                                      intptr_t point) {
    return ForwardCall(FindHandlerAccepting(annotation), &iVktEdt_AnnotHandler::OnMouseWheel,
                       pageItem, annotation, flags, delta, point);
}

int AppHostCore::RouteAnnotRButtonDown(void* pageItem, IPDF_Annot* annotation, intptr_t flags, intptr_t point) {
    return ForwardCall(FindHandlerAccepting(annotation), &iVktEdt_AnnotHandler::OnRButtonDown,
                       pageItem, annotation, flags, point);
}

int AppHostCore::RouteAnnotRButtonUp(void* pageItem, IPDF_Annot* annotation, intptr_t flags, intptr_t point) {
    return ForwardCall(FindHandlerAccepting(annotation), &iVktEdt_AnnotHandler::OnRButtonUp,
                       pageItem, annotation, flags, point);
}

int AppHostCore::RouteAnnotExtraEvent(void* pageItem, IPDF_Annot* annotation, intptr_t a, intptr_t b) {
    return ForwardCall(FindHandlerAccepting(annotation), &iVktEdt_AnnotHandler::OnExtraEvent,
                       pageItem, annotation, a, b);
}

iVktEdt_ObjectHandler* AppHostCore::GetObjectHandler(const char* familyName) {
    return objectHandlers_.FindFirst(
        [familyName](iVktEdt_ObjectHandler* handler) { return SameNameIgnoringCase(handler->GetFamilyName(), familyName); });
}

iVktEdt_ObjectHandler* AppHostCore::GetToolObjectHandler() {
    iVktEdt_AppHost* host = this;
    iVktEdt_Tool* tool = host->GetCurrentTool();
    return tool ? tool->GetObjectHandler() : nullptr;
}

iVktEdt_AnnotHandler* AppHostCore::FindHandlerForAnnot(iVktEdt_ViewObject* object) {
    if (!object || !SameNameIgnoringCase(object->GetTypeName(), "Annot"))
        return nullptr;
    auto* annotation = static_cast<IPDF_Annot*>(object->GetEngineObject());
    // An annotation that left its page is served no more.
    iVktEdt_PageItem* item = object->GetPageItem();
    IPDF_Page* page = item ? item->GetPage() : nullptr;
    IPDF_AnnotList* list = page ? page->GetAnnotList() : nullptr;
    if (list && list->IndexOf(annotation) < 0)
        return nullptr;
    return FindHandlerAccepting(annotation);
}

iVktEdt_AnnotHandler* AppHostCore::GetAnnotHandlerById(int id) {
    return annotHandlers_.FindFirst([id](iVktEdt_AnnotHandler* handler) { return handler->GetId() == id; });
}

iVktEdt_SelectionHandler* AppHostCore::GetSelectionHandler(const char* typeName) {
    return selectionHandlers_.FindFirst(
        [typeName](iVktEdt_SelectionHandler* handler) { return SameNameIgnoringCase(handler->GetTypeName(), typeName); });
}

void AppHostCore::FireSignatureChosen(const char16_t* path) {
    signatureListeners_.Broadcast([path](iVktEdt_SignatureListener* listener) { listener->OnSignatureChosen(path); });
}

void AppHostCore::SetAnnotKindValue(int index, int value) {
    if (index >= 1 && index <= kAnnotKindCount)
        annotKindValues_[static_cast<size_t>(index)] = value;
}

int AppHostCore::GetAnnotKindValue(int index) {
    if (index < 1 || index > kAnnotKindCount)
        return -1;
    return annotKindValues_[static_cast<size_t>(index)];
}

void AppHostCore::NotifyToolsOnSize(int value) {
    tools_.Broadcast([value](iVktEdt_Tool* tool) { tool->OnFrameSize(value); });
}

void AppHostCore::RemoveTabListener(iVktEdt_TabListener* listener) {
    if (listener)
        tabListeners_.Remove(listener);
}

void AppHostCore::FireTabChanged(int tabId) {
    tabListeners_.Broadcast([tabId](iVktEdt_TabListener* listener) { listener->OnTabChanged(tabId); });
}

void AppHostCore::GetUiTheme(VktUiThemeRecord* record) {
    if (!record || record->size != sizeof(VktUiThemeRecord))
        return;
    VktUiThemeRecord filled{};
    filled.size = sizeof(VktUiThemeRecord);
    if (!FillUiThemeFromTheme(filled)) {
        filled.dpiScaleX = 1.0f;
        filled.dpiScaleY = 1.0f;
        std::memcpy(filled.colors, kDefaultThemeColors, sizeof filled.colors);
        filled.fontFace = u"Microsoft YaHei UI";
        std::memcpy(filled.fontSizes, kDefaultFontSizes, sizeof filled.fontSizes);
    }
    std::memcpy(filled.metrics, kThemeMetrics, sizeof filled.metrics);
    *record = filled;
}

void AppHostCore::FireCurrentPageChanged(int pageIndex) {
    pageViewListeners_.Broadcast([&](iVktEdt_PageViewListener* l) { l->OnCurrentPageChanged(pageIndex); });
}

void AppHostCore::FirePagesChanged(iVktEdt_Document* document, const PageIndexArray& pages) {
    pageViewListeners_.Broadcast([&](iVktEdt_PageViewListener* l) { l->OnPagesChanged(document, pages); });
}

void AppHostCore::FireBeforeInsertPages(iVktEdt_Document* document, int position, int count) {
    pageOpListeners_.Broadcast([&](iVktEdt_PageOpListener* l) { l->OnBeforeInsertPages(document, position, count); });
}

void AppHostCore::FireAfterInsertPages(iVktEdt_Document* document, int position, int count) {
    pageOpListeners_.Broadcast([&](iVktEdt_PageOpListener* l) { l->OnAfterInsertPages(document, position, count); });
}

void AppHostCore::FireBeforeDeletePages(iVktEdt_Document* document, int first, int count) {
    pageOpListeners_.Broadcast([&](iVktEdt_PageOpListener* l) { l->OnBeforeDeletePages(document, first, count); });
}

void AppHostCore::FireAfterDeletePages(iVktEdt_Document* document, int first, int count) {
    pageOpListeners_.Broadcast([&](iVktEdt_PageOpListener* l) { l->OnAfterDeletePages(document, first, count); });
}

void AppHostCore::FireBeforeReplacePages(iVktEdt_Document* document, int first, IPDF_Document* source,
                                         const PageIndexArray& pages) {
    pageOpListeners_.Broadcast(
        [&](iVktEdt_PageOpListener* l) { l->OnBeforeReplacePages(document, first, source, pages); });
}

void AppHostCore::FireAfterReplacePages(iVktEdt_Document* document, int first, IPDF_Document* source,
                                        const PageIndexArray& pages) {
    pageOpListeners_.Broadcast(
        [&](iVktEdt_PageOpListener* l) { l->OnAfterReplacePages(document, first, source, pages); });
}

void AppHostCore::FireBeforeMovePage(iVktEdt_Document* document, int from, int to) {
    pageOpListeners_.Broadcast([&](iVktEdt_PageOpListener* l) { l->OnBeforeMovePage(document, from, to); });
}

void AppHostCore::FireAfterMovePage(iVktEdt_Document* document, int from, int to) {
    pageOpListeners_.Broadcast([&](iVktEdt_PageOpListener* l) { l->OnAfterMovePage(document, from, to); });
}

void AppHostCore::FireBeforeRotatePage(iVktEdt_Document* document, int page, int rotation) {
    pageOpListeners_.Broadcast([&](iVktEdt_PageOpListener* l) { l->OnBeforeRotatePage(document, page, rotation); });
}

void AppHostCore::FireAfterRotatePage(iVktEdt_Document* document, int page, int rotation) {
    pageOpListeners_.Broadcast([&](iVktEdt_PageOpListener* l) { l->OnAfterRotatePage(document, page, rotation); });
}

void AppHostCore::FireBeforeSetPageBoxes(iVktEdt_Document* document, int page, const PageRect* mediaBox,
                                         const PageRect* cropBox) {
    pageOpListeners_.Broadcast(
        [&](iVktEdt_PageOpListener* l) { l->OnBeforeSetPageBoxes(document, page, mediaBox, cropBox); });
}

void AppHostCore::FireAfterSetPageBoxes(iVktEdt_Document* document, int page, const PageRect* mediaBox,
                                        const PageRect* cropBox) {
    pageOpListeners_.Broadcast(
        [&](iVktEdt_PageOpListener* l) { l->OnAfterSetPageBoxes(document, page, mediaBox, cropBox); });
}

void AppHostCore::FireBeforeExtractPages(iVktEdt_Document* document, const PageIndexArray& pages,
                                         IPDF_Document* target) {
    pageOpListeners_.Broadcast([&](iVktEdt_PageOpListener* l) { l->OnBeforeExtractPages(document, pages, target); });
}

void AppHostCore::FireAfterExtractPages(iVktEdt_Document* document, const PageIndexArray& pages,
                                        IPDF_Document* target) {
    pageOpListeners_.Broadcast([&](iVktEdt_PageOpListener* l) { l->OnAfterExtractPages(document, pages, target); });
}

void AppHostCore::FireListenerPageEvent(iVktEdt_Document* document, intptr_t a, intptr_t b) {
    pageOpListeners_.Broadcast([&](iVktEdt_PageOpListener* l) { l->OnListenerPageEvent(document, a, b); });
}

void AppHostCore::FireRebuildAndRelayout(iVktEdt_Document* document, intptr_t a, intptr_t b) {
    pageOpListeners_.Broadcast([&](iVktEdt_PageOpListener* l) { l->RebuildAndRelayout(document, a, b); });
}

void AppHostCore::FireBeforeMovePages(iVktEdt_Document* document, int target, const PageIndexArray& pages) {
    pageOpListeners_.Broadcast([&](iVktEdt_PageOpListener* l) { l->OnBeforeMovePages(document, target, pages); });
}

void AppHostCore::FireAfterMovePages(iVktEdt_Document* document, int target, const PageIndexArray& pages) {
    pageOpListeners_.Broadcast([&](iVktEdt_PageOpListener* l) { l->OnAfterMovePages(document, target, pages); });
}

void AppHostCore::FireListenerPageQuery(iVktEdt_Document* document, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    pageOpListeners_.Broadcast([&](iVktEdt_PageOpListener* l) { l->OnListenerPageQuery(document, a, b, c, d); });
}

void AppHostCore::FireViewActivated(iVktEdt_Document* document) {
    docFrameListeners_.Broadcast([&](iVktEdt_DocFrameListener* l) { l->OnViewActivated(document); });
}

void AppHostCore::FireDocDeactivated(iVktEdt_Document* document) {
    docFrameListeners_.Broadcast([&](iVktEdt_DocFrameListener* l) { l->OnDocDeactivated(document); });
}

void AppHostCore::FireDocClosing(iVktEdt_Document* document) {
    docFrameListeners_.Broadcast([&](iVktEdt_DocFrameListener* l) { l->OnDocumentClosing(document); });
}

void AppHostCore::FireBeforeSave(iVktEdt_Document* document) {
    docFrameListeners_.Broadcast([&](iVktEdt_DocFrameListener* l) { l->OnBeforeSave(document); });
}

void AppHostCore::FireAfterSave(iVktEdt_Document* document) {
    docFrameListeners_.Broadcast([&](iVktEdt_DocFrameListener* l) { l->OnAfterSave(document); });
}

void AppHostCore::FireTextFontChanged(int fontIndex) {
    textFormatListeners_.Broadcast([&](iVktEdt_TextFormatListener* l) { l->OnTextFontChanged(fontIndex); });
}

void AppHostCore::FireTextSizeChanged(float size) {
    textFormatListeners_.Broadcast([&](iVktEdt_TextFormatListener* l) { l->OnTextSizeChanged(size); });
}

void AppHostCore::FireTextLayoutChoice(int choice) {
    textFormatListeners_.Broadcast([&](iVktEdt_TextFormatListener* l) { l->OnTextLayoutChoice(choice); });
}

void AppHostCore::FireTextItalicChanged(int on) {
    textFormatListeners_.Broadcast([&](iVktEdt_TextFormatListener* l) { l->OnItalicChanged(on); });
}

void AppHostCore::FireTextBoldChanged(int on) {
    textFormatListeners_.Broadcast([&](iVktEdt_TextFormatListener* l) { l->OnBoldChanged(on); });
}

void AppHostCore::FireTextUnderlineChanged(int on) {
    textFormatListeners_.Broadcast([&](iVktEdt_TextFormatListener* l) { l->OnUnderlineChanged(on); });
}

void AppHostCore::FireTextColorChanged(uint32_t bgr) {
    textFormatListeners_.Broadcast([&](iVktEdt_TextFormatListener* l) { l->OnTextColorChanged(bgr); });
}

void AppHostCore::FireTextStepChoice(int choice) {
    textFormatListeners_.Broadcast([&](iVktEdt_TextFormatListener* l) { l->OnTextStepChoice(choice); });
}

void AppHostCore::FireTextDefaultFontChanged(int fontIndex) {
    textFormatListeners_.Broadcast([&](iVktEdt_TextFormatListener* l) { l->OnTextDefaultFontChanged(fontIndex); });
}
