// AppHost: the one service interface through which feature modules, their tools and
// handlers, the tool pane and in-process plugins reach the program's shell.
//
// Plugins call it by position, so the order of the operations below is part of the plugin
// binary interface: new operations go at the end, never between.
//
// Registries are ordered lists of pointers the host does not own. They accept duplicates;
// lookups answer the first match in registration order and null when none. Tool and module
// names are compared byte for byte, family names and selection type names without regard to
// letter case. Index access outside a registry throws std::out_of_range. Everything runs on
// the user-interface thread.
#pragma once

#include <cstdint>

#include "pdsdk_types.h"

class FontList;
class IPDF_Annot;
class IPDF_Document;
class PageViewItem;
class QWidget;
class AnnotHandlerInterface;
class DocumentFrameListener;
class DocumentInterface;
class ModuleInterface;
class ObjectHandler;
class PageOperationListener;
class PageViewListener;
class SelectionHandler;
class SignatureListener;
class TabListener;
class TextFormatListener;
class ToolInterface;
class ViewHost;
class ViewObject;

// The colours, font and metrics of the user-interface theme, filled for plugins. Colours are
// 0x00BBGGRR. A caller sets `size` to sizeof(VktUiThemeRecord) first; any other size is
// refused and nothing is written.
struct VktUiThemeRecord {
    uint32_t size;
    float dpiScaleX;
    float dpiScaleY;
    // Window background, then the theme's control, frame, text, accent and close-box colours.
    uint32_t colors[20];
    // Owned by the theme; valid while the program runs.
    const char16_t* fontFace;
    float fontSizes[5];
    int32_t metrics[3];
};

class AppHost {
public:
    virtual void ResetState() = 0;
    virtual void Shutdown() = 0;
    virtual DocumentInterface* GetActiveDocument() = 0;
    // Opens a window for an engine document already loaded or made in memory. Without a
    // path the document gets a new untitled name.
    virtual DocumentInterface* OpenDocumentWindow(IPDF_Document* document, const char16_t* path, int openKind) = 0;
    virtual DocumentInterface* CreateBlankDocument(float width, float height, int pageCount, const char16_t* path) = 0;
    virtual DocumentInterface* OpenDocumentFile(const char16_t* path) = 0;

    virtual void AddTool(ToolInterface* tool) = 0;
    virtual ToolInterface* GetCurrentTool() = 0;
    virtual void SetCurrentToolByName(const char* name, int argument) = 0;
    virtual void SetCurrentTool(ToolInterface* tool, int argument) = 0;
    virtual ToolInterface* GetToolByName(const char* name) = 0;

    virtual void AddPageOpListener(PageOperationListener* listener) = 0;
    virtual int GetPageOpListenerCount() = 0;
    virtual PageOperationListener* GetPageOpListenerAt(int index) = 0;
    virtual void AddPageViewListener(PageViewListener* listener) = 0;
    virtual int GetPageViewListenerCount() = 0;
    virtual PageViewListener* GetPageViewListenerAt(int index) = 0;
    virtual void AddDocFrameListener(DocumentFrameListener* listener) = 0;
    virtual int GetDocFrameListenerCount() = 0;
    virtual DocumentFrameListener* GetDocFrameListenerAt(int index) = 0;
    virtual void AddObserver(void* observer) = 0;
    virtual int GetObserverCount() = 0;
    virtual void* GetObserverAt(int index) = 0;
    virtual void AddTextFormatListener(TextFormatListener* listener) = 0;
    virtual int GetTextFormatListenerCount() = 0;
    virtual TextFormatListener* GetTextFormatListenerAt(int index) = 0;

    virtual void AddModule(ModuleInterface* module) = 0;
    virtual int GetModuleCount() = 0;
    virtual ModuleInterface* GetModuleByName(const char* name) = 0;
    virtual ModuleInterface* GetModuleAt(int index) = 0;

    // Plugin entries: a navigation panel, ribbon button, ribbon tab or context-menu item
    // described by the plugin layer's descriptors; -1 when refused.
    virtual int RegisterPluginEntries(const void* navPanel) = 0;
    virtual int UnregisterPluginEntries(const char* key) = 0;
    virtual int RegisterPluginRibbonButton(const void* ribbonButton) = 0;
    virtual int UnregisterPluginRibbonButton(const char* key) = 0;
    virtual int RegisterPluginRibbonTab(const void* ribbonTab) = 0;
    virtual int UnregisterPluginRibbonTab(const char* key) = 0;
    virtual int RegisterPluginContextMenuItem(const void* contextMenuItem) = 0;
    virtual int UnregisterPluginContextMenuItem(const char* key) = 0;

    // The installed fonts, enumerated on the first call.
    virtual FontList* GetFontList() = 0;

    // Pointer events on the object under the pointer (null allowed), passed unchanged to the
    // current tool's own object handler or, for annotations, to the "Base" router. 0 when no
    // handler takes them. The last two tell that the pointer entered or left the object.
    virtual int DispatchLButtonDown(ViewHost* view, ViewObject* object, uint32_t flags, IntPoint point) = 0;
    virtual int DispatchLButtonUp(ViewHost* view, ViewObject* object, uint32_t flags, IntPoint point) = 0;
    virtual int DispatchLButtonDblClk(ViewHost* view, ViewObject* object, uint32_t flags, IntPoint point) = 0;
    virtual int DispatchMouseMove(ViewHost* view, ViewObject* object, uint32_t flags, IntPoint point) = 0;
    virtual int DispatchRButtonDown(ViewHost* view, ViewObject* object, uint32_t flags, IntPoint point) = 0;
    virtual int DispatchRButtonUp(ViewHost* view, ViewObject* object, uint32_t flags, IntPoint point) = 0;
    virtual int DispatchExtraEvent(ViewHost* view, ViewObject* object, uint32_t flags, IntPoint point) = 0;
    virtual int DispatchMouseWheel(ViewHost* view, ViewObject* object, uint32_t flags, int16_t delta,
                                   IntPoint point) = 0;
    virtual void DispatchMouseEnter(ViewHost* view, ViewObject* object) = 0;
    virtual void DispatchMouseLeave(ViewHost* view, ViewObject* object) = 0;

    // Pointer events on an annotation, given to the first annotation handler that accepts the
    // annotation; 0 when none does.
    virtual int RouteAnnotLButtonDown(PageViewItem* pageItem, IPDF_Annot* annotation, uint32_t flags,
                                      IntPoint point) = 0;
    virtual int RouteAnnotLButtonUp(PageViewItem* pageItem, IPDF_Annot* annotation, uint32_t flags, IntPoint point) = 0;
    virtual int RouteAnnotLButtonDblClk(PageViewItem* pageItem, IPDF_Annot* annotation, uint32_t flags,
                                        IntPoint point) = 0;
    virtual int RouteAnnotMouseMove(PageViewItem* pageItem, IPDF_Annot* annotation, uint32_t flags, IntPoint point) = 0;
    virtual int RouteAnnotMouseWheel(PageViewItem* pageItem, IPDF_Annot* annotation, uint32_t flags, int delta,
                                     IntPoint point) = 0;
    virtual int RouteAnnotRButtonDown(PageViewItem* pageItem, IPDF_Annot* annotation, uint32_t flags,
                                      IntPoint point) = 0;
    virtual int RouteAnnotRButtonUp(PageViewItem* pageItem, IPDF_Annot* annotation, uint32_t flags, IntPoint point) = 0;
    virtual int RouteAnnotExtraEvent(PageViewItem* pageItem, IPDF_Annot* annotation, uint32_t flags,
                                     IntPoint point) = 0;

    virtual void AddObjectHandler(ObjectHandler* handler) = 0;
    virtual ObjectHandler* GetObjectHandler(const char* familyName) = 0;
    virtual ObjectHandler* GetToolObjectHandler() = 0;

    virtual void AddAnnotHandler(AnnotHandlerInterface* handler) = 0;
    virtual int GetAnnotHandlerCount() = 0;
    // The handler that accepts the annotation of an "Annot" view object still listed on its page.
    virtual AnnotHandlerInterface* FindHandlerForAnnot(ViewObject* object) = 0;
    virtual AnnotHandlerInterface* GetAnnotHandlerAt(int index) = 0;
    virtual AnnotHandlerInterface* GetAnnotHandlerById(int id) = 0;

    virtual void AddSelectionHandler(SelectionHandler* handler) = 0;
    virtual int GetSelectionHandlerCount() = 0;
    virtual SelectionHandler* GetSelectionHandlerAt(int index) = 0;
    virtual SelectionHandler* GetSelectionHandler(const char* typeName) = 0;

    virtual void Reserved74() = 0;
    virtual void Reserved75() = 0;
    virtual void Reserved76() = 0;

    virtual void AddSignatureListener(SignatureListener* listener) = 0;
    virtual void FireSignatureChosen(const char16_t* path) = 0;

    // Values per annotation kind 1 to 28 (-1 until stored); other indexes are ignored.
    virtual void SetAnnotKindValue(int index, int value) = 0;
    virtual int GetAnnotKindValue(int index) = 0;
    virtual void SetHostState(int state) = 0;
    virtual int GetHostState() = 0;

    virtual void SetToolButtonPopupAllViews(int commandId, QWidget* popup) = 0;
    virtual void NotifyToolsOnSize(int value) = 0;
    virtual void AddTabListener(TabListener* listener) = 0;
    virtual void RemoveTabListener(TabListener* listener) = 0;
    virtual void FireTabChanged(int tabId) = 0;

    virtual void GetUiTheme(VktUiThemeRecord* record) = 0;
    // Tables of the plugin layer, identified by their size in the first field.
    virtual void GetPluginPanelCallbacks(void* table) = 0;
    virtual void GetPluginDrawCallbacks(void* table) = 0;

protected:
    ~AppHost() = default;
};
