// PageImpl: one page of a document.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "IPDF_Page.h"
#include "core/mupdf_guard.h"
#include "core/objects/pdf_page.h"
#include "core/page_geometry.h"
#include "implementation/page_lock.h"

class DocumentImpl;
class PageObjectImpl;
class AnnotListImpl;

namespace pdsdk {
class PageRenderState;
struct PageRenderStateDeleter {
    void operator()(PageRenderState* state) const;
};
struct AnnotListDeleter {
    void operator()(AnnotListImpl* list) const;
};
}  // namespace pdsdk

class PageImpl : public IPDF_Page {
public:
    // A page of the document, not parsed yet; null when the index has no page.
    static PageImpl* Load(DocumentImpl* document, int index);
    ~PageImpl() override;

    void Release() override { delete this; }
    PDSDK_Object* GetPageDict() override { return pageDict_; }
    void ParseContent() override;
    int IsParsed() override;
    float GetWidth() override;
    float GetHeight() override;
    int GetMediaBox(PageRect* out) override;
    void ReservedAfterMediaBox(void*) override {}
    int GetCropBox(PageRect* out) override;
    void ReservedAfterCropBox(void*) override {}
    void SetCropBox(float left, float bottom, float width, float height) override;
    void SetRotation(int quarterTurns) override;
    int GetRotation() override;
    int GetDisplayMatrix(IPDF_Matrix* matrix, int x, int y, int width, int height, int rotation) override;
    int GenerateContent() override;
    int NeedsBackgroundAlpha() override;
    float GetUserUnit() override;
    PageRect* GetBBox(PageRect* out) override;
    int CountObjects() override;
    IPDF_PageObject* GetObjectAtPoint(FloatPoint point) override;
    IPDF_PageObject* GetObject(int index) override;
    int GetObjectIndex(IPDF_PageObject* object) override;
    int InsertObject(int position, IPDF_PageObject* object) override;
    IPDF_PageObject* AddTextObject(const char16_t* text, float x, float y, IPDF_Font* font, float size,
                                   int color) override;
    IPDF_PageObject* AddImageFromFile(const char* path, float x, float y, float width, float height, float opacity,
                                      const ClipPointList* clip) override;
    IPDF_PageObject* AddImageFromFileW(const char16_t* path, float x, float y, float width, float height, float opacity,
                                       const ClipPointList* clip) override;
    IPDF_PageObject* ReplaceImageFromFileW(IPDF_PageObject* oldImage, const char16_t* path) override;
    IPDF_PageObject* AddPathObject(float lineWidth, int strokeColor, int fillColor, const FloatPoint* points,
                                   const int* kinds, int count) override;
    int RemoveObject(IPDF_PageObject* object) override;
    int EraseObjectsInRects(const PageRect* rects, int count) override;
    int SendToBack(IPDF_PageObject* object) override;
    int BringToFront(IPDF_PageObject* object) override;
    int MoveObjectBy(IPDF_PageObject* object, int targetIndex) override;
    IPDF_AnnotList* GetAnnotList() override;
    IPDF_PageText* CreatePageText() override;
    int Lock() override;
    int Unlock() override;
    IPDF_PageObject* AddTextObjectSimple(const char16_t* text, float x, float y, IPDF_Font* font, float size) override;
    IPDF_PageObject* GetFillSignObject(float x, float y) override;

    DocumentImpl* Document() const { return document_; }
    pdf_document* Pdf() const;
    pdf_page* MuPage() const { return page_.get(); }
    pdf_obj* PageObj() const { return pageDict_; }
    int Index() const { return index_; }
    // Binds the page to page index of its document's current PDF, after the document
    // opened its file again; the page keeps its old binding when that page cannot load.
    void Rebind(int index);
    pdsdk::PageGeometry Geometry() const { return pdsdk::ReadPageGeometry(pageDict_); }

    // The page's object list (the page-object model, implementation/objects/).
    PageContentObjects& Model() { return *model_; }
    // The same list, parsed first if it was not: drawing the page does not build it, so
    // whatever reads or changes the page's objects goes through this.
    PageContentObjects& ParsedModel() {
        model_->ParseContent();
        return *model_;
    }
    // The wrapper the page hands out for an object of its list: the cached one, made on
    // first request. Null for null.
    PageObjectImpl* WrapperOf(PageObject* object);
    // Forgets the wrapper of an object that leaves the list: callers may still hold it, so
    // it stays alive, detached (every operation on it does nothing), until the page goes.
    void RetireWrapper(const PageObject* object);

    // Whether the page handed out an object or changed its object list in place: such a page
    // holds what was done to it (object identities, edits not yet written to the content).
    bool HasObjectsInUse() const;

    // The page's annotation list, made on first use; it lives as long as the page.
    AnnotListImpl* Annots();
    // Brings a list already in use up to date after the engine changed /Annots itself.
    void AnnotsChanged();

    // What rendering keeps of the page (display list, decoded images); made on first use.
    pdsdk::PageRenderState& RenderState();
    // Drops what rendering keeps; call whenever the page's content or resources change.
    void InvalidateRender() { render_.reset(); }

private:
    PageImpl(DocumentImpl* document, int index, pdf_page* page, pdf_obj* pageDict);
    void ReloadPage();
    // Takes the lock of the page the dictionary now names, keeping this thread's hold.
    void BindLock();
    // A new, unparsed object list for the page dictionary; every wrapper is retired.
    void ResetObjects();

    DocumentImpl* document_;
    int index_;
    pdsdk::PdfPagePtr page_;
    pdf_obj* pageDict_;  // kept alive by a reference of its own
    std::unique_ptr<PageContentObjects> model_;
    std::unordered_map<const PageObject*, std::unique_ptr<PageObjectImpl>> wrappers_;
    std::vector<std::unique_ptr<PageObjectImpl>> retired_;
    // Objects were erased from the list in place.
    bool objectsErased_ = false;
    // The page's lock, shared with every other wrapper of the same page.
    std::shared_ptr<pdsdk::PageLock> lock_;
    std::unique_ptr<pdsdk::PageRenderState, pdsdk::PageRenderStateDeleter> render_;
    std::unique_ptr<AnnotListImpl, pdsdk::AnnotListDeleter> annots_;
};
