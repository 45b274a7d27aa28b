// AppHostCore: the host services of the program: the registries, the current tool, the
// annotation kind values, the host-state word, the font list, event dispatch to object
// handlers, the listener broadcasts and the tool bars the main frame gives every page view.
//
// The application object derives from it; what needs the main window (the active document,
// the open documents, opening document windows, the tool pane, the theme) is answered by the
// application's overrides, and by null or nothing here.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include <QString>

#include "base/host/DestinationPrompt.h"
#include "base/host/DocumentCompression.h"
#include "base/host/HostRegistry.h"
#include "base/host/PageMarkDialogs.h"
#include "base/host/PageViewToolbars.h"
#include "base/host/TextRecognition.h"
#include "base/host/TranslationWorkflows.h"
#include "base/host/AppHost.h"
#include "base/host/Listeners.h"

// Reads again the tabs that show the file at path.
using ReplacedFileReloader = std::function<void(const QString& path)>;

class IAiService;
class IConvertService;

class AppHostCore : public AppHost {
public:
    static constexpr int kAnnotKindCount = 28;

    AppHostCore();
    virtual ~AppHostCore();
    AppHostCore(const AppHostCore&) = delete;
    AppHostCore& operator=(const AppHostCore&) = delete;

    // Makes the pan tool and the "Base" router, registers both and makes the pan tool current.
    void InstallDefaultHandlers();

    // The first registered annotation handler that accepts the annotation; null when none.
    AnnotHandlerInterface* FindHandlerAccepting(IPDF_Annot* annotation);

    // AppHost
    void ResetState() override;
    void Shutdown() override;
    DocumentInterface* GetActiveDocument() override { return nullptr; }
    DocumentInterface* OpenDocumentWindow(IPDF_Document*, const char16_t*, int) override { return nullptr; }
    DocumentInterface* CreateBlankDocument(float width, float height, int pageCount, const char16_t* path) override;
    DocumentInterface* OpenDocumentFile(const char16_t*) override { return nullptr; }
    // The documents open in the main window, in the order their windows were made.
    virtual std::vector<DocumentInterface*> GetOpenDocuments() { return {}; }

    void AddTool(ToolInterface* tool) override { tools_.Add(tool); }
    ToolInterface* GetCurrentTool() override { return currentTool_; }
    void SetCurrentToolByName(const char* name, int argument) override;
    void SetCurrentTool(ToolInterface* tool, int argument) override;
    ToolInterface* GetToolByName(const char* name) override;

    void AddPageOpListener(PageOperationListener* listener) override { pageOpListeners_.Add(listener); }
    int GetPageOpListenerCount() override { return pageOpListeners_.Count(); }
    PageOperationListener* GetPageOpListenerAt(int index) override { return pageOpListeners_.At(index); }
    void AddPageViewListener(PageViewListener* listener) override { pageViewListeners_.Add(listener); }
    int GetPageViewListenerCount() override { return pageViewListeners_.Count(); }
    PageViewListener* GetPageViewListenerAt(int index) override { return pageViewListeners_.At(index); }
    void AddDocFrameListener(DocumentFrameListener* listener) override { docFrameListeners_.Add(listener); }
    int GetDocFrameListenerCount() override { return docFrameListeners_.Count(); }
    DocumentFrameListener* GetDocFrameListenerAt(int index) override { return docFrameListeners_.At(index); }
    void AddObserver(void* observer) override { observers_.Add(observer); }
    int GetObserverCount() override { return observers_.Count(); }
    void* GetObserverAt(int index) override { return observers_.At(index); }
    void AddTextFormatListener(TextFormatListener* listener) override { textFormatListeners_.Add(listener); }
    int GetTextFormatListenerCount() override { return textFormatListeners_.Count(); }
    TextFormatListener* GetTextFormatListenerAt(int index) override { return textFormatListeners_.At(index); }

    void AddModule(ModuleInterface* module) override { modules_.Add(module); }
    int GetModuleCount() override { return modules_.Count(); }
    ModuleInterface* GetModuleByName(const char* name) override;
    ModuleInterface* GetModuleAt(int index) override { return modules_.At(index); }

    // The plugin layer takes these entries once it exists; until then every entry is refused.
    int RegisterPluginEntries(const void*) override { return -1; }
    int UnregisterPluginEntries(const char*) override { return -1; }
    int RegisterPluginRibbonButton(const void*) override { return -1; }
    int UnregisterPluginRibbonButton(const char*) override { return -1; }
    int RegisterPluginRibbonTab(const void*) override { return -1; }
    int UnregisterPluginRibbonTab(const char*) override { return -1; }
    int RegisterPluginContextMenuItem(const void*) override { return -1; }
    int UnregisterPluginContextMenuItem(const char*) override { return -1; }

    FontList* GetFontList() override;

    int DispatchLButtonDown(ViewHost* view, ViewObject* object, uint32_t flags, IntPoint point) override;
    int DispatchLButtonUp(ViewHost* view, ViewObject* object, uint32_t flags, IntPoint point) override;
    int DispatchLButtonDblClk(ViewHost* view, ViewObject* object, uint32_t flags, IntPoint point) override;
    int DispatchMouseMove(ViewHost* view, ViewObject* object, uint32_t flags, IntPoint point) override;
    int DispatchRButtonDown(ViewHost* view, ViewObject* object, uint32_t flags, IntPoint point) override;
    int DispatchRButtonUp(ViewHost* view, ViewObject* object, uint32_t flags, IntPoint point) override;
    int DispatchExtraEvent(ViewHost* view, ViewObject* object, uint32_t flags, IntPoint point) override;
    int DispatchMouseWheel(ViewHost* view, ViewObject* object, uint32_t flags, int16_t delta, IntPoint point) override;
    void DispatchMouseEnter(ViewHost* view, ViewObject* object) override;
    void DispatchMouseLeave(ViewHost* view, ViewObject* object) override;

    int RouteAnnotLButtonDown(PageViewItem* pageItem, IPDF_Annot* annotation, uint32_t flags, IntPoint point) override;
    int RouteAnnotLButtonUp(PageViewItem* pageItem, IPDF_Annot* annotation, uint32_t flags, IntPoint point) override;
    int RouteAnnotLButtonDblClk(PageViewItem* pageItem, IPDF_Annot* annotation, uint32_t flags,
                                IntPoint point) override;
    int RouteAnnotMouseMove(PageViewItem* pageItem, IPDF_Annot* annotation, uint32_t flags, IntPoint point) override;
    int RouteAnnotMouseWheel(PageViewItem* pageItem, IPDF_Annot* annotation, uint32_t flags, int delta,
                             IntPoint point) override;
    int RouteAnnotRButtonDown(PageViewItem* pageItem, IPDF_Annot* annotation, uint32_t flags, IntPoint point) override;
    int RouteAnnotRButtonUp(PageViewItem* pageItem, IPDF_Annot* annotation, uint32_t flags, IntPoint point) override;
    int RouteAnnotExtraEvent(PageViewItem* pageItem, IPDF_Annot* annotation, uint32_t flags, IntPoint point) override;

    void AddObjectHandler(ObjectHandler* handler) override { objectHandlers_.Add(handler); }
    ObjectHandler* GetObjectHandler(const char* familyName) override;
    ObjectHandler* GetToolObjectHandler() override;

    void AddAnnotHandler(AnnotHandlerInterface* handler) override { annotHandlers_.Add(handler); }
    int GetAnnotHandlerCount() override { return annotHandlers_.Count(); }
    AnnotHandlerInterface* FindHandlerForAnnot(ViewObject* object) override;
    AnnotHandlerInterface* GetAnnotHandlerAt(int index) override { return annotHandlers_.At(index); }
    AnnotHandlerInterface* GetAnnotHandlerById(int id) override;

    void AddSelectionHandler(SelectionHandler* handler) override { selectionHandlers_.Add(handler); }
    int GetSelectionHandlerCount() override { return selectionHandlers_.Count(); }
    SelectionHandler* GetSelectionHandlerAt(int index) override { return selectionHandlers_.At(index); }
    SelectionHandler* GetSelectionHandler(const char* typeName) override;

    void Reserved74() override {}
    void Reserved75() override {}
    void Reserved76() override {}

    void AddSignatureListener(SignatureListener* listener) override { signatureListeners_.Add(listener); }
    void FireSignatureChosen(const char16_t* path) override;

    void SetAnnotKindValue(int index, int value) override;
    int GetAnnotKindValue(int index) override;
    void SetHostState(int state) override { hostState_ = state; }
    int GetHostState() override { return hostState_; }

    void SetToolButtonPopupAllViews(int, QWidget*) override {}
    void NotifyToolsOnSize(int value) override;
    void AddTabListener(TabListener* listener) override { tabListeners_.Add(listener); }
    void RemoveTabListener(TabListener* listener) override;
    void FireTabChanged(int tabId) override;

    void GetUiTheme(VktUiThemeRecord* record) override;
    // The plugin layer fills these tables once it exists; until then nothing is written.
    void GetPluginPanelCallbacks(void*) override {}
    void GetPluginDrawCallbacks(void*) override {}

    // The tool bars every page view shows; none until they are set.
    void SetPageViewToolbars(PageViewToolbars toolbars) { pageViewToolbars_ = std::move(toolbars); }
    const PageViewToolbars& GetPageViewToolbars() const { return pageViewToolbars_; }
    // The maker of the prompt that chooses a link's place in a page view; none until set.
    void SetDestinationPromptMaker(DestinationPromptMaker maker) { destinationPromptMaker_ = std::move(maker); }
    const DestinationPromptMaker& GetDestinationPromptMaker() const { return destinationPromptMaker_; }
    // The web service's conversion service, owned by the application; null until set, and
    // when the program has none.
    void SetConvertServiceSource(std::function<IConvertService*()> source) { convertService_ = std::move(source); }
    IConvertService* GetConvertService() const { return convertService_ ? convertService_() : nullptr; }
    // The web service's AI service, owned by the application; null until set.
    void SetAiServiceSource(std::function<IAiService*()> source) { aiService_ = std::move(source); }
    IAiService* GetAiService() const { return aiService_ ? aiService_() : nullptr; }
    // The runner of the page-mark dialogs; none until set.
    void SetPageMarkDialogRunner(PageMarkDialogRunner runner) { pageMarkDialogRunner_ = std::move(runner); }
    const PageMarkDialogRunner& GetPageMarkDialogRunner() const { return pageMarkDialogRunner_; }
    // The opener of the text recognition dialogs; none until set.
    void SetTextRecognitionOpener(TextRecognitionOpener opener) { textRecognitionOpener_ = std::move(opener); }
    const TextRecognitionOpener& GetTextRecognitionOpener() const { return textRecognitionOpener_; }
    // The translation workflows of the page views; none until set.
    void SetTranslationWorkflows(TranslationWorkflows workflows) { translationWorkflows_ = std::move(workflows); }
    const TranslationWorkflows& GetTranslationWorkflows() const { return translationWorkflows_; }
    // How the tabs showing a file are read again once the file was replaced on disk by a new
    // version of itself (a document signed in place); none until set.
    void SetReplacedFileReloader(ReplacedFileReloader reloader) { replacedFileReloader_ = std::move(reloader); }
    const ReplacedFileReloader& GetReplacedFileReloader() const { return replacedFileReloader_; }
    // The opener of the optimizer dialog; none until set.
    void SetDocumentCompressOpener(DocumentCompressOpener opener) { compressOpener_ = std::move(opener); }
    const DocumentCompressOpener& GetDocumentCompressOpener() const { return compressOpener_; }

    // Listener removal; nothing happens for a listener that is not registered.
    virtual void RemovePageOpListener(PageOperationListener* listener) { pageOpListeners_.Remove(listener); }
    virtual void RemovePageViewListener(PageViewListener* listener) { pageViewListeners_.Remove(listener); }
    virtual void RemoveDocFrameListener(DocumentFrameListener* listener) { docFrameListeners_.Remove(listener); }

    // Page-view broadcasts.
    virtual void FireCurrentPageChanged(int pageIndex);
    virtual void FirePagesChanged(DocumentInterface* document, const PageIndexArray& pages);

    // Page-operation broadcasts, in the order of the listener's operations.
    virtual void FireBeforeInsertPages(DocumentInterface* document, int position, int count);
    virtual void FireAfterInsertPages(DocumentInterface* document, int position, int count);
    virtual void FireBeforeDeletePages(DocumentInterface* document, int first, int count);
    virtual void FireAfterDeletePages(DocumentInterface* document, int first, int count);
    virtual void FireBeforeReplacePages(DocumentInterface* document, int first, IPDF_Document* source,
                                        const PageIndexArray& pages);
    virtual void FireAfterReplacePages(DocumentInterface* document, int first, IPDF_Document* source,
                                       const PageIndexArray& pages);
    virtual void FireBeforeMovePage(DocumentInterface* document, int from, int to);
    virtual void FireAfterMovePage(DocumentInterface* document, int from, int to);
    virtual void FireBeforeRotatePage(DocumentInterface* document, int page, int rotation);
    virtual void FireAfterRotatePage(DocumentInterface* document, int page, int rotation);
    virtual void FireBeforeSetPageBoxes(DocumentInterface* document, int page, const PageRect* mediaBox,
                                        const PageRect* cropBox);
    virtual void FireAfterSetPageBoxes(DocumentInterface* document, int page, const PageRect* mediaBox,
                                       const PageRect* cropBox);
    virtual void FireBeforeExtractPages(DocumentInterface* document, const PageIndexArray& pages,
                                        IPDF_Document* target);
    virtual void FireAfterExtractPages(DocumentInterface* document, const PageIndexArray& pages, IPDF_Document* target);
    virtual void FireListenerPageEvent(DocumentInterface* document, intptr_t a, intptr_t b);
    virtual void FireRebuildAndRelayout(DocumentInterface* document, intptr_t a, intptr_t b);
    virtual void FireBeforeMovePages(DocumentInterface* document, int target, const PageIndexArray& pages);
    virtual void FireAfterMovePages(DocumentInterface* document, int target, const PageIndexArray& pages);
    virtual void FireListenerPageQuery(DocumentInterface* document, intptr_t a, intptr_t b, intptr_t c, intptr_t d);

    // Document-window broadcasts.
    void FireViewActivated(DocumentInterface* document);
    void FireDocDeactivated(DocumentInterface* document);
    void FireDocClosing(DocumentInterface* document);
    void FireBeforeSave(DocumentInterface* document);
    void FireAfterSave(DocumentInterface* document);

    // Text-format broadcasts.
    void FireTextFontChanged(int fontIndex);
    void FireTextSizeChanged(float size);
    void FireTextLayoutChoice(int choice);
    void FireTextItalicChanged(int on);
    void FireTextBoldChanged(int on);
    void FireTextUnderlineChanged(int on);
    void FireTextColorChanged(uint32_t bgr);
    void FireTextStepChoice(int choice);
    void FireTextDefaultFontChanged(int fontIndex);

protected:
    // Fills the record from the running theme; false when there is none.
    virtual bool FillUiThemeFromTheme(VktUiThemeRecord&) { return false; }

private:
    // The handler that takes pointer events on the object: the current tool's own, else the
    // "Base" router for annotations; null when none.
    ObjectHandler* FindObjectHandlerFor(ViewObject* object);

    HostRegistry<ToolInterface> tools_;
    HostRegistry<ModuleInterface> modules_;
    HostRegistry<PageOperationListener> pageOpListeners_;
    HostRegistry<ObjectHandler> objectHandlers_;
    HostRegistry<PageViewListener> pageViewListeners_;
    HostRegistry<DocumentFrameListener> docFrameListeners_;
    HostRegistry<void> observers_;
    HostRegistry<TextFormatListener> textFormatListeners_;
    HostRegistry<AnnotHandlerInterface> annotHandlers_;
    HostRegistry<SelectionHandler> selectionHandlers_;
    HostRegistry<SignatureListener> signatureListeners_;
    HostRegistry<TabListener> tabListeners_;

    ToolInterface* currentTool_ = nullptr;
    std::array<int, kAnnotKindCount + 1> annotKindValues_{};
    int hostState_ = 0;
    PageViewToolbars pageViewToolbars_;
    DestinationPromptMaker destinationPromptMaker_;
    std::function<IConvertService*()> convertService_;
    std::function<IAiService*()> aiService_;
    PageMarkDialogRunner pageMarkDialogRunner_;
    TranslationWorkflows translationWorkflows_;
    TextRecognitionOpener textRecognitionOpener_;
    DocumentCompressOpener compressOpener_;
    ReplacedFileReloader replacedFileReloader_;
    std::unique_ptr<FontList> fontList_;
    std::unique_ptr<ToolInterface> panTool_;
    std::unique_ptr<ObjectHandler> baseRouter_;
};
