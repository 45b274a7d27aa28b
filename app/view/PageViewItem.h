// PageViewItem: one page of a page view as tools, handlers, content editing and form filling
// see it. It binds the engine page on first use, converts between page space (points, y up)
// and the view's client pixels, caches the page text, keeps the page's text selection and
// search highlight, its focus object and the marks callers attach.
#pragma once

#include <QRegion>

#include <vector>

#include "pdsdk_types.h"
#include "base/host/ObjectHandler.h"
#include "base/engine/EngineHandle.h"

class PdfView;
class IPDF_LogicalStructAnalyser;
class IPDF_Matrix;
class IPDF_PageText;
class DocumentInterface;
class SelectableItem;
class ViewHost;

using MatrixHandle = EngineHandle<IPDF_Matrix>;

// An object a caller attaches to a page, known by two key values.
class PageMark {
public:
    virtual int GetKeyA() = 0;
    virtual int GetKeyB() = 0;
    // The page gives the mark up.
    virtual void Release() = 0;

protected:
    ~PageMark() = default;
};

class PageViewItem : public PageItemInterface {
public:
    // Change flags: bits 0 and 1 ask for the content to be regenerated before a page
    // operation; bit 3 is set by cropping.
    static constexpr int kContentChanged = 0x3;

    PageViewItem(DocumentInterface* document, PdfView* view);
    ~PageViewItem() override;
    PageViewItem(const PageViewItem&) = delete;
    PageViewItem& operator=(const PageViewItem&) = delete;

    virtual int IsVisible() { return visible_; }
    void SetVisible(int visible) { visible_ = visible; }
    virtual int GetChangeFlags() { return changeFlags_; }
    virtual void SetChangeFlags(int flags) { changeFlags_ = flags; }
    // The item's index among the view's items; -1 without a view or when absent.
    virtual int GetIndex();
    // Loads the page on first use; null without an engine document or when it cannot load.
    IPDF_Page* GetPage() override;
    // Whether an engine page is bound now; binds nothing.
    bool HasPage() const { return page_ != nullptr; }
    // Binds a page the view loaded (the item owns it from now on); null unbinds. The page
    // bound before is handed back to the caller.
    IPDF_Page* ExchangePage(IPDF_Page* page);
    // The page-to-device transform of this page as the view shows it now.
    virtual void GetPageMatrix(IPDF_Matrix* matrix);
    virtual DocumentInterface* GetDocument() { return document_; }
    // The bound page's size in points; 0, 0 without one.
    virtual void GetPageSize(float* width, float* height);
    // The page's slot in the viewer's document coordinates.
    virtual IntRect GetDocRect();
    // inView: client coordinates; otherwise as GetDocRect.
    virtual IntRect GetRect(int inView);

    virtual FloatRect DeviceToPageRect(const IntRect& device);
    virtual FloatPoint DeviceToPagePoint(IntPoint device);
    // A normalised device rectangle.
    virtual IntRect PageToDeviceRect(const FloatRect& page);
    virtual IntPoint PageToDevicePoint(FloatPoint page);

    virtual void ShowCaret(FloatPoint top, FloatPoint bottom);
    virtual void HideCaret();

    // Made and loaded on first use; owned by the item.
    virtual IPDF_PageText* GetPageText();
    virtual IPDF_PageText* ReloadPageText();
    // Changes the selection (character indexes, -1, -1 for none) and repaints the difference.
    virtual void SetTextSelection(int start, int end);
    virtual void GetTextSelection(int* start, int* end);
    // Device areas of the previous and the current selection.
    virtual void GetSelectionRegions(QRegion* previous, QRegion* current);
    // The page's paragraphs, analysed on first use and kept until the page's content changes
    // under them (DropStructAnalyser) or the page is given back; null without a page.
    virtual IPDF_LogicalStructAnalyser* GetStructAnalyser();
    // Whether the paragraphs were analysed and are kept now; analyses nothing.
    bool HasStructAnalyser() const { return analyser_ != nullptr; }
    virtual void DropStructAnalyser();
    // Gives the page text, the paragraphs and the engine page back.
    virtual void ReleasePage();
    virtual ViewHost* GetViewHost();

    virtual int IsSelected(void* identity);
    virtual int GetUserValue() { return userValue_; }
    virtual void SetUserValue(int value) { userValue_ = value; }
    virtual SelectableItem* GetFocusObject() { return focusObject_; }
    virtual void SetFocusObject(SelectableItem* object) { focusObject_ = object; }

    // A search hit shown on the page (all zero for none).
    const FloatRect& Highlight() const { return highlight_; }
    void SetHighlight(const FloatRect& rect) { highlight_ = rect; }
    bool HasHighlight() const;

    virtual void AddMark(PageMark* mark) { marks_.push_back(mark); }
    virtual int GetMarkCount() { return static_cast<int>(marks_.size()); }
    // Null outside the list.
    virtual PageMark* GetMarkAt(int index);
    // Removes the first mark with these keys; 1 when one was removed.
    virtual int RemoveMark(int keyA, int keyB);
    virtual void ClearMarks();
    virtual int HasMark(int keyA, int keyB);
    // A fresh random value, used as an object identifier.
    virtual int NewRandomValue();

private:
    // The inverse of the page matrix; null when no matrix can be made.
    MatrixHandle DeviceToPageMatrix();
    void AddRangeRects(int start, int end, QRegion* region);
    void ReleasePageText();

    DocumentInterface* document_;
    PdfView* view_;
    IPDF_Page* page_ = nullptr;
    int visible_ = 0;
    IPDF_PageText* pageText_ = nullptr;
    EngineHandle<IPDF_LogicalStructAnalyser> analyser_;
    int selStart_ = -1;
    int selEnd_ = -1;
    int prevStart_ = -1;
    int prevEnd_ = -1;
    int changeFlags_ = 0;
    int userValue_ = 0;
    SelectableItem* focusObject_ = nullptr;
    FloatRect highlight_{0, 0, 0, 0};
    std::vector<PageMark*> marks_;
};
