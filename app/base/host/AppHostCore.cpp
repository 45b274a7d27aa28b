/*
 * Implements the shared part of the host: it keeps the registries of tools, modules, handlers and
 * listeners, tracks the current tool, and passes events on to them. A pointer event on a view
 * object goes to the current tool's object handler, or else to the "Base" handler if the object is
 * an annotation; the RouteAnnot methods then pick the first annotation handler that accepts it.
 * The Fire methods broadcast document, page, text and tab changes to the matching registry.
 * InstallDefaultHandlers must run before the pan tool and router are available, and Shutdown
 * undoes it after stopping the modules.
 */
#include "base/host/AppHostCore.h"

#include <strings.h>

#include <cstring>

#include "IPDF_Annot.h"
#include "IPDF_Document.h"
#include "IPDF_Page.h"
#include "pdsdk.h"
#include "base/fonts/FontList.h"
#include "base/host/BaseRouter.h"
#include "base/host/ForwardCall.h"
#include "base/host/HandTool.h"
#include "base/host/AnnotHandlerInterface.h"
#include "base/host/DocumentInterface.h"
#include "base/host/ModuleInterface.h"
#include "base/host/ObjectHandler.h"
#include "base/host/ToolInterface.h"

namespace {

// A null on either side matches nothing, not even another null, so a registrant without a name
// can't be found and strcmp never sees a null pointer.
bool SameName(const char* a, const char* b) { return a && b && std::strcmp(a, b) == 0; }

// Same null rule as SameName; used for family and type names, so "annot" and "Annot" are equal.
bool SameNameIgnoringCase(const char* a, const char* b) { return a && b && strcasecmp(a, b) == 0; }

// The record's values when no theme is running.
constexpr uint32_t kDefaultThemeColors[20] = {
    0xF0F0F0, 0xF0F0F0, 0xD7D7D7, 0, 0x3C3C3C, 0x8C8C8C, 0xFF7974, 0xFFFFFF, 0xFFFFFF, 0xD7D7D7,
    0,        0x3C3C3C, 0xFFFFFF, 0, 0x3C3C3C, 0,        0x3D3D3D, 0x9D8C8C, 0x3D3D3D, 0xF0F0F0,
};
// Used only when no theme fills the record; must have as many elements as
// VktUiThemeRecord::fontSizes, since it is copied by that size.
constexpr float kDefaultFontSizes[5] = {9.0f, 8.0f, 10.0f, 10.0f, 9.0f};
// Written to every record, with or without a theme.
constexpr int32_t kThemeMetrics[3] = {4, 22, 6};

}  // namespace

// -1 marks a kind for which nothing has been stored yet.
AppHostCore::AppHostCore() { annotKindValues_.fill(-1); }

// Defined here because the unique_ptr members need the complete types of HandTool, BaseRouter and
// FontList to delete them. It does not stop the modules; that takes a call to Shutdown.
AppHostCore::~AppHostCore() = default;

// Run once before use, and again only after Shutdown: the registries hold plain pointers, so
// replacing panTool_ or baseRouter_ while they are listed would leave stale entries.
void AppHostCore::InstallDefaultHandlers() {
    panTool_ = std::make_unique<HandTool>();
    // The tool gets its host before it is registered and activated, so it can already reach the
    // host in Activate.
    panTool_->SetHost(this);
    AddTool(panTool_.get());
    baseRouter_ = std::make_unique<BaseRouter>(this);
    // FindObjectHandlerFor looks for a handler of family "Base" in this registry when the tool has
    // none of its own.
    AddObjectHandler(baseRouter_.get());
    SetCurrentTool(panTool_.get(), 1);
}

// Forgets the current tool without calling its Deactivate, and leaves the registries alone. As
// currentTool_ is then null, selecting the same tool again does activate it.
void AppHostCore::ResetState() {
    currentTool_ = nullptr;
    annotKindValues_.fill(-1);
}

// Takes the host apart in a fixed order. A second call finds panTool_ empty and skips its release.
void AppHostCore::Shutdown() {
    // Modules stop first, while the tools, handlers and listeners they may still look up are
    // registered.
    modules_.Broadcast([](ModuleInterface* module) { module->Stop(); });
    modules_.Clear();
    if (panTool_) {
        panTool_->Release();
        // Clears the plain pointer before the tool it names is destroyed.
        if (currentTool_ == panTool_.get())
            currentTool_ = nullptr;
        panTool_.reset();
    }
    // tools_ and objectHandlers_ hold plain pointers to the two objects destroyed here, so no
    // lookup may come between these resets and the Clear calls.
    baseRouter_.reset();
    docFrameListeners_.Clear();
    objectHandlers_.Clear();
    pageViewListeners_.Clear();
    pageOpListeners_.Clear();
    tools_.Clear();
    observers_.Clear();
    selectionHandlers_.Clear();
    annotHandlers_.Clear();
    // Covers a current tool other than the pan tool; it is only forgotten, not deactivated.
    currentTool_ = nullptr;
}

// Makes an engine document, fills it with blank pages and opens a window on it. Returns null when
// any of the three steps fails.
DocumentInterface* AppHostCore::CreateBlankDocument(float width, float height, int pageCount, const char16_t* path) {
    IPDF_Document* engineDocument = PDSDK_NewDocument();
    if (!engineDocument)
        return nullptr;
    if (engineDocument->CreateNew(width, height, pageCount)) {
        AppHost* host = this;
        if (DocumentInterface* document = host->OpenDocumentWindow(engineDocument, path, 0)) {
            // The new pages exist only in memory, so the document starts out as modified.
            document->SetModified(1);
            return document;
        }
    }
    // Reached when CreateNew or the window failed. OpenDocumentWindow must therefore leave the
    // engine document to its caller when it returns null, or it would be released twice.
    PDSDK_ReleaseDocument(engineDocument);
    return nullptr;
}

// An unknown or null name leaves the current tool as it is.
void AppHostCore::SetCurrentToolByName(const char* name, int argument) {
    AppHost* host = this;
    if (ToolInterface* tool = host->GetToolByName(name))
        host->SetCurrentTool(tool, argument);
}

// Switches tools: the old one is deactivated and told its successor, then the new one is
// activated.
void AppHostCore::SetCurrentTool(ToolInterface* tool, int argument) {
    // Choosing the tool that is already current does nothing, so a different argument does not
    // reach it.
    if (!tool || tool == currentTool_)
        return;
    if (ToolInterface* previous = currentTool_) {
        // Cleared before the call, so that a tool change started from within Deactivate doesn't
        // deactivate the same tool again.
        currentTool_ = nullptr;
        previous->Deactivate(tool);
    }
    // Set before Activate, so the tool is already the current one while it starts up.
    currentTool_ = tool;
    tool->Activate(argument);
}

ToolInterface* AppHostCore::GetToolByName(const char* name) {
    return tools_.FindFirst([name](ToolInterface* tool) { return SameName(tool->GetName(), name); });
}

// Walks the modules by index and skips null entries; a null name finds nothing.
ModuleInterface* AppHostCore::GetModuleByName(const char* name) {
    AppHost* host = this;
    const int count = host->GetModuleCount();
    for (int i = 0; i < count; ++i) {
        ModuleInterface* module = modules_.At(i);
        if (module && SameName(module->GetName(), name))
            return module;
    }
    return nullptr;
}

// Enumerates on the first call only and keeps the list, so a font installed later is not picked up
// here. The host owns the list; neither ResetState nor Shutdown drops it.
FontList* AppHostCore::GetFontList() {
    if (!fontList_) {
        fontList_ = std::make_unique<FontList>();
        fontList_->Enumerate();
    }
    return fontList_.get();
}

// Chooses the receiver of a pointer event. The current tool's own handler comes first, whatever
// the object is and even when it is null; without one, only annotations have a receiver. The
// result may be null.
ObjectHandler* AppHostCore::FindObjectHandlerFor(ViewObject* object) {
    if (ObjectHandler* own = GetToolObjectHandler())
        return own;
    if (!object || !SameNameIgnoringCase(object->GetTypeName(), "Annot"))
        return nullptr;
    return objectHandlers_.FindFirst(
        [](ObjectHandler* handler) { return SameNameIgnoringCase(handler->GetFamilyName(), "Base"); });
}

// Like the other Dispatch methods, looks up the handler anew for this event. Nothing is captured
// on the press, so if the tool changes before the release, the release goes to the new tool's
// handler.
int AppHostCore::DispatchLButtonDown(ViewHost* view, ViewObject* object, uint32_t flags, IntPoint point) {
    return ForwardCall(FindObjectHandlerFor(object), &ObjectHandler::OnLButtonDown, view, object, flags, point);
}

int AppHostCore::DispatchLButtonUp(ViewHost* view, ViewObject* object, uint32_t flags, IntPoint point) {
    return ForwardCall(FindObjectHandlerFor(object), &ObjectHandler::OnLButtonUp, view, object, flags, point);
}

int AppHostCore::DispatchLButtonDblClk(ViewHost* view, ViewObject* object, uint32_t flags, IntPoint point) {
    return ForwardCall(FindObjectHandlerFor(object), &ObjectHandler::OnLButtonDblClk, view, object, flags, point);
}

int AppHostCore::DispatchMouseMove(ViewHost* view, ViewObject* object, uint32_t flags, IntPoint point) {
    return ForwardCall(FindObjectHandlerFor(object), &ObjectHandler::OnMouseMove, view, object, flags, point);
}

int AppHostCore::DispatchRButtonDown(ViewHost* view, ViewObject* object, uint32_t flags, IntPoint point) {
    return ForwardCall(FindObjectHandlerFor(object), &ObjectHandler::OnRButtonDown, view, object, flags, point);
}

int AppHostCore::DispatchRButtonUp(ViewHost* view, ViewObject* object, uint32_t flags, IntPoint point) {
    return ForwardCall(FindObjectHandlerFor(object), &ObjectHandler::OnRButtonUp, view, object, flags, point);
}

int AppHostCore::DispatchExtraEvent(ViewHost* view, ViewObject* object, uint32_t flags, IntPoint point) {
    return ForwardCall(FindObjectHandlerFor(object), &ObjectHandler::OnExtraEvent, view, object, flags, point);
}

// The wheel's turn goes between the flags and the point, in the order OnMouseWheel expects.
int AppHostCore::DispatchMouseWheel(ViewHost* view, ViewObject* object, uint32_t flags, int16_t delta, IntPoint point) {
    return ForwardCall(FindObjectHandlerFor(object), &ObjectHandler::OnMouseWheel, view, object, flags, delta, point);
}

void AppHostCore::DispatchMouseEnter(ViewHost* view, ViewObject* object) {
    ForwardCall(FindObjectHandlerFor(object), &ObjectHandler::OnMouseEnter, view, object);
}

// The handler that got the enter call is not remembered: after a tool change in between, the leave
// call may reach a different one.
void AppHostCore::DispatchMouseLeave(ViewHost* view, ViewObject* object) {
    ForwardCall(FindObjectHandlerFor(object), &ObjectHandler::OnMouseLeave, view, object);
}

// Asks the handlers in registration order, so one with a narrow Accepts has to be registered
// before a broader one. A null annotation is not filtered out here and reaches Accepts.
AnnotHandlerInterface* AppHostCore::FindHandlerAccepting(IPDF_Annot* annotation) {
    return annotHandlers_.FindFirst(
        [annotation](AnnotHandlerInterface* handler) { return handler->Accepts(annotation); });
}

// Like the other RouteAnnot methods, gives the event to one handler only. If that handler answers
// 0, no later handler is tried, even one that would accept the annotation too.
int AppHostCore::RouteAnnotLButtonDown(PageViewItem* pageItem, IPDF_Annot* annotation, uint32_t flags, IntPoint point) {
    return ForwardCall(FindHandlerAccepting(annotation), &AnnotHandlerInterface::OnLButtonDown, pageItem, annotation,
                       flags, point);
}

int AppHostCore::RouteAnnotLButtonUp(PageViewItem* pageItem, IPDF_Annot* annotation, uint32_t flags, IntPoint point) {
    return ForwardCall(FindHandlerAccepting(annotation), &AnnotHandlerInterface::OnLButtonUp, pageItem, annotation,
                       flags, point);
}

int AppHostCore::RouteAnnotLButtonDblClk(PageViewItem* pageItem, IPDF_Annot* annotation, uint32_t flags,
                                         IntPoint point) {
    return ForwardCall(FindHandlerAccepting(annotation), &AnnotHandlerInterface::OnLButtonDblClk, pageItem, annotation,
                       flags, point);
}

int AppHostCore::RouteAnnotMouseMove(PageViewItem* pageItem, IPDF_Annot* annotation, uint32_t flags, IntPoint point) {
    return ForwardCall(FindHandlerAccepting(annotation), &AnnotHandlerInterface::OnMouseMove, pageItem, annotation,
                       flags, point);
}

// Takes the turn as an int, while DispatchMouseWheel takes it as an int16_t.
int AppHostCore::RouteAnnotMouseWheel(PageViewItem* pageItem, IPDF_Annot* annotation, uint32_t flags, int delta,
                                      IntPoint point) {
    return ForwardCall(FindHandlerAccepting(annotation), &AnnotHandlerInterface::OnMouseWheel, pageItem, annotation,
                       flags, delta, point);
}

int AppHostCore::RouteAnnotRButtonDown(PageViewItem* pageItem, IPDF_Annot* annotation, uint32_t flags, IntPoint point) {
    return ForwardCall(FindHandlerAccepting(annotation), &AnnotHandlerInterface::OnRButtonDown, pageItem, annotation,
                       flags, point);
}

int AppHostCore::RouteAnnotRButtonUp(PageViewItem* pageItem, IPDF_Annot* annotation, uint32_t flags, IntPoint point) {
    return ForwardCall(FindHandlerAccepting(annotation), &AnnotHandlerInterface::OnRButtonUp, pageItem, annotation,
                       flags, point);
}

int AppHostCore::RouteAnnotExtraEvent(PageViewItem* pageItem, IPDF_Annot* annotation, uint32_t flags, IntPoint point) {
    return ForwardCall(FindHandlerAccepting(annotation), &AnnotHandlerInterface::OnExtraEvent, pageItem, annotation,
                       flags, point);
}

// Searches the registry only; a tool's own handler is reached through GetToolObjectHandler.
ObjectHandler* AppHostCore::GetObjectHandler(const char* familyName) {
    return objectHandlers_.FindFirst(
        [familyName](ObjectHandler* handler) { return SameNameIgnoringCase(handler->GetFamilyName(), familyName); });
}

// Null both when no tool is current and when the tool brings no handler; FindObjectHandlerFor then
// falls back to "Base".
ObjectHandler* AppHostCore::GetToolObjectHandler() {
    AppHost* host = this;
    ToolInterface* tool = host->GetCurrentTool();
    return tool ? tool->GetObjectHandler() : nullptr;
}

// Resolves a view object to its annotation handler, after checking that the annotation is still on
// its page.
AnnotHandlerInterface* AppHostCore::FindHandlerForAnnot(ViewObject* object) {
    if (!object || !SameNameIgnoringCase(object->GetTypeName(), "Annot"))
        return nullptr;
    // The cast relies on the type name tested above; for another kind of object the pointer would
    // be of a different type.
    auto* annotation = static_cast<IPDF_Annot*>(object->GetEngineObject());
    // An annotation that left its page is served no more.
    PageItemInterface* item = object->GetPageItem();
    // Each step may be missing. If the item, page or list is null, the membership test is skipped
    // and the annotation is still offered to the handlers.
    IPDF_Page* page = item ? item->GetPage() : nullptr;
    IPDF_AnnotList* list = page ? page->GetAnnotList() : nullptr;
    // Has to come before FindHandlerAccepting, whose handlers are free to use the annotation.
    if (list && list->IndexOf(annotation) < 0)
        return nullptr;
    return FindHandlerAccepting(annotation);
}

// If two handlers share an id, the one registered first is returned.
AnnotHandlerInterface* AppHostCore::GetAnnotHandlerById(int id) {
    return annotHandlers_.FindFirst([id](AnnotHandlerInterface* handler) { return handler->GetId() == id; });
}

// Ignores case, so "annot_ink" finds a handler registered as "Annot_Ink".
SelectionHandler* AppHostCore::GetSelectionHandler(const char* typeName) {
    return selectionHandlers_.FindFirst(
        [typeName](SelectionHandler* handler) { return SameNameIgnoringCase(handler->GetTypeName(), typeName); });
}

// Passes the caller's pointer on without copying the text, so its lifetime remains the caller's.
void AppHostCore::FireSignatureChosen(const char16_t* path) {
    signatureListeners_.Broadcast([path](SignatureListener* listener) { listener->OnSignatureChosen(path); });
}

// The index is used directly, without subtracting 1, so the array needs kAnnotKindCount + 1 slots
// and slot 0 stays unused.
void AppHostCore::SetAnnotKindValue(int index, int value) {
    if (index >= 1 && index <= kAnnotKindCount)
        annotKindValues_[static_cast<size_t>(index)] = value;
}

// An index out of range reads as -1, just like a kind never stored, so the caller can't tell the
// two apart.
int AppHostCore::GetAnnotKindValue(int index) {
    if (index < 1 || index > kAnnotKindCount)
        return -1;
    return annotKindValues_[static_cast<size_t>(index)];
}

// Goes to the registered tools as a whole, not just the current one.
void AppHostCore::NotifyToolsOnSize(int value) {
    tools_.Broadcast([value](ToolInterface* tool) { tool->OnFrameSize(value); });
}

// Null is ignored before the registry is touched.
void AppHostCore::RemoveTabListener(TabListener* listener) {
    if (listener)
        tabListeners_.Remove(listener);
}

void AppHostCore::FireTabChanged(int tabId) {
    tabListeners_.Broadcast([tabId](TabListener* listener) { listener->OnTabChanged(tabId); });
}

// Fills a local record first and copies it out at the end, so the caller's record is either left
// untouched or written whole.
void AppHostCore::GetUiTheme(VktUiThemeRecord* record) {
    // The size must match exactly; a plugin built with a smaller or larger record gets nothing,
    // which keeps the final copy within its memory.
    if (!record || record->size != sizeof(VktUiThemeRecord))
        return;
    VktUiThemeRecord filled{};
    filled.size = sizeof(VktUiThemeRecord);
    // Without a theme, this branch supplies the scale, colours, font face and font sizes.
    if (!FillUiThemeFromTheme(filled)) {
        filled.dpiScaleX = 1.0f;
        filled.dpiScaleY = 1.0f;
        // Copies as many bytes as the record's array has, so the table must not be shorter.
        // Colours have blue highest: the seventh, 0xFF7974, is blue 0xFF, green 0x79, red 0x74.
        std::memcpy(filled.colors, kDefaultThemeColors, sizeof filled.colors);
        // A string literal, so the pointer stays valid for the whole run, as the record promises.
        filled.fontFace = u"Microsoft YaHei UI";
        std::memcpy(filled.fontSizes, kDefaultFontSizes, sizeof filled.fontSizes);
    }
    // Done after both branches, so it overrides any metrics the theme has written.
    std::memcpy(filled.metrics, kThemeMetrics, sizeof filled.metrics);
    *record = filled;
}

// Here and in the methods below the lambda captures the arguments by reference, so Broadcast must
// call the listeners before it returns; a deferred call would read dead parameters.
void AppHostCore::FireCurrentPageChanged(int pageIndex) {
    pageViewListeners_.Broadcast([&](PageViewListener* l) { l->OnCurrentPageChanged(pageIndex); });
}

void AppHostCore::FirePagesChanged(DocumentInterface* document, const PageIndexArray& pages) {
    pageViewListeners_.Broadcast([&](PageViewListener* l) { l->OnPagesChanged(document, pages); });
}

// The Before and After methods are independent broadcasts. Nothing here pairs them, so the code
// that changes the pages must fire one ahead of the change and the other after it, with matching
// arguments.
void AppHostCore::FireBeforeInsertPages(DocumentInterface* document, int position, int count) {
    pageOpListeners_.Broadcast([&](PageOperationListener* l) { l->OnBeforeInsertPages(document, position, count); });
}

void AppHostCore::FireAfterInsertPages(DocumentInterface* document, int position, int count) {
    pageOpListeners_.Broadcast([&](PageOperationListener* l) { l->OnAfterInsertPages(document, position, count); });
}

void AppHostCore::FireBeforeDeletePages(DocumentInterface* document, int first, int count) {
    pageOpListeners_.Broadcast([&](PageOperationListener* l) { l->OnBeforeDeletePages(document, first, count); });
}

void AppHostCore::FireAfterDeletePages(DocumentInterface* document, int first, int count) {
    pageOpListeners_.Broadcast([&](PageOperationListener* l) { l->OnAfterDeletePages(document, first, count); });
}

// Carries both documents: the one being changed with its first page, and the source with the page
// indexes.
void AppHostCore::FireBeforeReplacePages(DocumentInterface* document, int first, IPDF_Document* source,
                                         const PageIndexArray& pages) {
    pageOpListeners_.Broadcast(
        [&](PageOperationListener* l) { l->OnBeforeReplacePages(document, first, source, pages); });
}

void AppHostCore::FireAfterReplacePages(DocumentInterface* document, int first, IPDF_Document* source,
                                        const PageIndexArray& pages) {
    pageOpListeners_.Broadcast(
        [&](PageOperationListener* l) { l->OnAfterReplacePages(document, first, source, pages); });
}

void AppHostCore::FireBeforeMovePage(DocumentInterface* document, int from, int to) {
    pageOpListeners_.Broadcast([&](PageOperationListener* l) { l->OnBeforeMovePage(document, from, to); });
}

void AppHostCore::FireAfterMovePage(DocumentInterface* document, int from, int to) {
    pageOpListeners_.Broadcast([&](PageOperationListener* l) { l->OnAfterMovePage(document, from, to); });
}

void AppHostCore::FireBeforeRotatePage(DocumentInterface* document, int page, int rotation) {
    pageOpListeners_.Broadcast([&](PageOperationListener* l) { l->OnBeforeRotatePage(document, page, rotation); });
}

void AppHostCore::FireAfterRotatePage(DocumentInterface* document, int page, int rotation) {
    pageOpListeners_.Broadcast([&](PageOperationListener* l) { l->OnAfterRotatePage(document, page, rotation); });
}

// The box pointers are handed on as they are, with no null check on the way.
void AppHostCore::FireBeforeSetPageBoxes(DocumentInterface* document, int page, const PageRect* mediaBox,
                                         const PageRect* cropBox) {
    pageOpListeners_.Broadcast(
        [&](PageOperationListener* l) { l->OnBeforeSetPageBoxes(document, page, mediaBox, cropBox); });
}

void AppHostCore::FireAfterSetPageBoxes(DocumentInterface* document, int page, const PageRect* mediaBox,
                                        const PageRect* cropBox) {
    pageOpListeners_.Broadcast(
        [&](PageOperationListener* l) { l->OnAfterSetPageBoxes(document, page, mediaBox, cropBox); });
}

void AppHostCore::FireBeforeExtractPages(DocumentInterface* document, const PageIndexArray& pages,
                                         IPDF_Document* target) {
    pageOpListeners_.Broadcast([&](PageOperationListener* l) { l->OnBeforeExtractPages(document, pages, target); });
}

void AppHostCore::FireAfterExtractPages(DocumentInterface* document, const PageIndexArray& pages,
                                        IPDF_Document* target) {
    pageOpListeners_.Broadcast([&](PageOperationListener* l) { l->OnAfterExtractPages(document, pages, target); });
}

// The two numbers are passed through without being interpreted; their meaning is between the
// caller and the listeners.
void AppHostCore::FireListenerPageEvent(DocumentInterface* document, intptr_t a, intptr_t b) {
    pageOpListeners_.Broadcast([&](PageOperationListener* l) { l->OnListenerPageEvent(document, a, b); });
}

void AppHostCore::FireRebuildAndRelayout(DocumentInterface* document, intptr_t a, intptr_t b) {
    pageOpListeners_.Broadcast([&](PageOperationListener* l) { l->RebuildAndRelayout(document, a, b); });
}

// Takes the target before the page list, whereas FireBeforeMovePage takes the source page before
// the destination.
void AppHostCore::FireBeforeMovePages(DocumentInterface* document, int target, const PageIndexArray& pages) {
    pageOpListeners_.Broadcast([&](PageOperationListener* l) { l->OnBeforeMovePages(document, target, pages); });
}

void AppHostCore::FireAfterMovePages(DocumentInterface* document, int target, const PageIndexArray& pages) {
    pageOpListeners_.Broadcast([&](PageOperationListener* l) { l->OnAfterMovePages(document, target, pages); });
}

void AppHostCore::FireListenerPageQuery(DocumentInterface* document, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    pageOpListeners_.Broadcast([&](PageOperationListener* l) { l->OnListenerPageQuery(document, a, b, c, d); });
}

// This and the next four go to docFrameListeners_, which Shutdown empties; fired after that, they
// reach nobody.
void AppHostCore::FireViewActivated(DocumentInterface* document) {
    docFrameListeners_.Broadcast([&](DocumentFrameListener* l) { l->OnViewActivated(document); });
}

void AppHostCore::FireDocDeactivated(DocumentInterface* document) {
    docFrameListeners_.Broadcast([&](DocumentFrameListener* l) { l->OnDocDeactivated(document); });
}

void AppHostCore::FireDocClosing(DocumentInterface* document) {
    docFrameListeners_.Broadcast([&](DocumentFrameListener* l) { l->OnDocumentClosing(document); });
}

void AppHostCore::FireBeforeSave(DocumentInterface* document) {
    docFrameListeners_.Broadcast([&](DocumentFrameListener* l) { l->OnBeforeSave(document); });
}

void AppHostCore::FireAfterSave(DocumentInterface* document) {
    docFrameListeners_.Broadcast([&](DocumentFrameListener* l) { l->OnAfterSave(document); });
}

// Text settings are broadcast one at a time, so a caller that changes font, size and colour
// together has to fire three methods.
void AppHostCore::FireTextFontChanged(int fontIndex) {
    textFormatListeners_.Broadcast([&](TextFormatListener* l) { l->OnTextFontChanged(fontIndex); });
}

void AppHostCore::FireTextSizeChanged(float size) {
    textFormatListeners_.Broadcast([&](TextFormatListener* l) { l->OnTextSizeChanged(size); });
}

void AppHostCore::FireTextLayoutChoice(int choice) {
    textFormatListeners_.Broadcast([&](TextFormatListener* l) { l->OnTextLayoutChoice(choice); });
}

void AppHostCore::FireTextItalicChanged(int on) {
    textFormatListeners_.Broadcast([&](TextFormatListener* l) { l->OnItalicChanged(on); });
}

void AppHostCore::FireTextBoldChanged(int on) {
    textFormatListeners_.Broadcast([&](TextFormatListener* l) { l->OnBoldChanged(on); });
}

void AppHostCore::FireTextUnderlineChanged(int on) {
    textFormatListeners_.Broadcast([&](TextFormatListener* l) { l->OnUnderlineChanged(on); });
}

// The value reaches the listeners unconverted, so they must read it in the byte order the caller
// used.
void AppHostCore::FireTextColorChanged(uint32_t bgr) {
    textFormatListeners_.Broadcast([&](TextFormatListener* l) { l->OnTextColorChanged(bgr); });
}

void AppHostCore::FireTextStepChoice(int choice) {
    textFormatListeners_.Broadcast([&](TextFormatListener* l) { l->OnTextStepChoice(choice); });
}

// A separate callback from OnTextFontChanged: firing one does not fire the other.
void AppHostCore::FireTextDefaultFontChanged(int fontIndex) {
    textFormatListeners_.Broadcast([&](TextFormatListener* l) { l->OnTextDefaultFontChanged(fontIndex); });
}
