/*
 * Binds one page of a view to its engine page and derives the page's text, paragraphs, selection
 * areas and coordinate conversions from it. GetPage loads the page on demand, and both GetPageText
 * and GetStructAnalyser go through it, so asking for either can load the page. ReleasePage gives
 * up what was made from the page before the page itself. The conversions ask the view for the page
 * matrix on each call, so a stored device rectangle goes stale once the view scrolls or zooms.
 */
#include "view/PageViewItem.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cmath>

#include "IPDF_Document.h"
#include "IPDF_Matrix.h"
#include "IPDF_Page.h"
#include "IPDF_PageText.h"
#include "IPDF_Paragraph.h"
#include "pdsdk.h"
#include "base/host/DocumentInterface.h"
#include "view/PdfView.h"
#include "base/engine/EngineHandle.h"

namespace {

MatrixHandle NewIdentity() { return MatrixHandle(PDSDK_NewMatrix(1, 0, 0, 1, 0, 0)); }

// Device coordinates are rounded half up.
int ToDevice(float value) { return static_cast<int>(std::floor(value + 0.5f)); }

}  // namespace

PageViewItem::PageViewItem(DocumentInterface* document, PdfView* view) : document_(document), view_(view) {}

PageViewItem::~PageViewItem() {
    // Virtual calls made in a destructor resolve to this class, so a subclass's override of
    // ClearMarks or ReleasePage does not run here.
    ClearMarks();
    ReleasePage();
}

int PageViewItem::GetIndex() { return view_ ? view_->IndexOfPageItem(this) : -1; }

IPDF_Page* PageViewItem::GetPage() {
    // A failed load leaves page_ null, so the next call tries again.
    if (page_ || !document_ || !view_)
        return page_;
    IPDF_Document* engine = document_->GetPDFDocument();
    const int index = view_->IndexOfPageItem(this);
    if (!engine || index < 0)
        return nullptr;
    page_ = engine->LoadPage(index);
    return page_;
}

IPDF_Page* PageViewItem::ExchangePage(IPDF_Page* page) {
    ReleasePageText();
    // Passing the page already bound keeps its paragraphs, though its text is dropped either way.
    if (page != page_)
        DropStructAnalyser();
    IPDF_Page* previous = page_;
    page_ = page;
    return previous;
}

// Without a view the matrix stays as the caller set it. The converters pass in an identity, so
// coordinates then come through unscaled.
void PageViewItem::GetPageMatrix(IPDF_Matrix* matrix) {
    if (view_ && matrix)
        view_->GetPageDisplayMatrix(view_->IndexOfPageItem(this), matrix, view_->Rotation());
}

void PageViewItem::GetPageSize(float* width, float* height) {
    *width = page_ ? page_->GetWidth() : 0;
    *height = page_ ? page_->GetHeight() : 0;
}

IntRect PageViewItem::GetDocRect() { return GetRect(0); }

IntRect PageViewItem::GetRect(int inView) { return view_ ? view_->GetPageItemRect(this, inView) : IntRect{0, 0, 0, 0}; }

MatrixHandle PageViewItem::DeviceToPageMatrix() {
    MatrixHandle matrix = NewIdentity();
    MatrixHandle inverse = NewIdentity();
    if (!matrix || !inverse)
        return nullptr;
    GetPageMatrix(matrix.get());
    inverse->SetInverseOf(matrix.get());
    return inverse;
}

FloatRect PageViewItem::DeviceToPageRect(const IntRect& device) {
    // FloatRect lists left, bottom, right, top, while IntRect lists left, top, right, bottom.
    FloatRect rect{static_cast<float>(device.left), static_cast<float>(device.bottom), static_cast<float>(device.right),
                   static_cast<float>(device.top)};
    if (MatrixHandle inverse = DeviceToPageMatrix())
        inverse->TransformRect(&rect);
    // The engine's transform gives the rectangle back ordered (left below right, bottom below
    // top) whatever the page's turn, so tools take it as it comes.
    return rect;
}

FloatPoint PageViewItem::DeviceToPagePoint(IntPoint device) {
    FloatPoint point{static_cast<float>(device.x), static_cast<float>(device.y)};
    if (MatrixHandle inverse = DeviceToPageMatrix())
        inverse->TransformPoint(&point);
    return point;
}

IntRect PageViewItem::PageToDeviceRect(const FloatRect& page) {
    MatrixHandle matrix = NewIdentity();
    FloatRect rect = page;
    if (matrix) {
        GetPageMatrix(matrix.get());
        matrix->TransformRect(&rect);
    }
    // Floor keeps the rounding even below zero: -2.7 becomes floor(-2.2) = -3, where a cast alone
    // would give -2.
    IntRect device{ToDevice(rect.left), ToDevice(rect.top), ToDevice(rect.right), ToDevice(rect.bottom)};
    if (device.right < device.left)
        std::swap(device.left, device.right);
    // Device y grows downward. When the transform returns an ordered rectangle with bottom 600 and
    // top 700, this swap turns it into top 600 and bottom 700.
    if (device.bottom < device.top)
        std::swap(device.top, device.bottom);
    return device;
}

IntPoint PageViewItem::PageToDevicePoint(FloatPoint page) {
    MatrixHandle matrix = NewIdentity();
    if (matrix) {
        GetPageMatrix(matrix.get());
        matrix->TransformPoint(&page);
    }
    return IntPoint{ToDevice(page.x), ToDevice(page.y)};
}

void PageViewItem::ShowCaret(FloatPoint top, FloatPoint bottom) {
    if (view_)
        view_->ShowCaret(this, top, bottom);
}

void PageViewItem::HideCaret() {
    if (view_)
        view_->HideCaret();
}

IPDF_PageText* PageViewItem::GetPageText() {
    // GetPage has to succeed first, because the next line uses page_ directly.
    if (!pageText_ && GetPage()) {
        pageText_ = page_->CreatePageText();
        if (pageText_)
            pageText_->Load();
    }
    return pageText_;
}

IPDF_PageText* PageViewItem::ReloadPageText() {
    ReleasePageText();
    return GetPageText();
}

void PageViewItem::ReleasePageText() {
    if (pageText_)
        pageText_->Release();
    pageText_ = nullptr;
}

void PageViewItem::SetTextSelection(int start, int end) {
    prevStart_ = selStart_;
    prevEnd_ = selEnd_;
    if (start == -1 && end == -1) {
        if (prevStart_ == -1 && prevEnd_ == -1)
            return;
        // A hidden page returns below before the reset of the previous range, so it is forgotten
        // here. With both ranges empty, the page text is not loaded either.
        if (!visible_)
            prevStart_ = prevEnd_ = -1;
    }
    selStart_ = start;
    selEnd_ = end;
    QRegion previous;
    QRegion current;
    GetSelectionRegions(&previous, &current);
    if ((previous.isEmpty() && current.isEmpty()) || !visible_ || !view_)
        return;
    // The old area was computed above, before its range is forgotten here, so the whole of it can
    // still be repainted.
    if (start == -1) {
        prevStart_ = prevEnd_ = -1;
        view_->InvalidateRegion(&previous);
        return;
    }
    // The paint fills the current selection: repaint where it grew and where it shrank.
    const QRegion changed = current.xored(previous);
    // If the old area runs from x 10 to 50 and the new one from 10 to 80 on the same line, just 50
    // to 80 is repainted.
    view_->InvalidateRegion(&changed);
}

void PageViewItem::GetTextSelection(int* start, int* end) {
    *start = selStart_;
    *end = selEnd_;
}

// Adds to the regions without emptying them first. Both use the present page matrix, so the
// previous area is where the old range lies now.
void PageViewItem::GetSelectionRegions(QRegion* previous, QRegion* current) {
    if (previous)
        AddRangeRects(prevStart_, prevEnd_, previous);
    if (current)
        AddRangeRects(selStart_, selEnd_, current);
}

void PageViewItem::AddRangeRects(int start, int end, QRegion* region) {
    if (start == -1 && end == -1)
        return;
    IPDF_PageText* text = GetPageText();
    if (!text)
        return;
    // GetRect receives an index but no range, so the count for this range has to come first.
    const int count = text->CountRects(start, end);
    for (int i = 0; i < count; ++i) {
        PageRect rect{};
        if (!text->GetRect(i, &rect))
            continue;
        // The edges come back ordered, so the width and height below are not negative: left 10 and
        // right 50 give a width of 40.
        const IntRect device = PageToDeviceRect(FloatRect{rect.left, rect.bottom, rect.right, rect.top});
        *region += QRect(device.left, device.top, device.right - device.left, device.bottom - device.top);
    }
}

IPDF_LogicalStructAnalyser* PageViewItem::GetStructAnalyser() {
    if (analyser_ || !GetPage())
        return analyser_.get();
    EngineHandle<IPDF_LogicalStructAnalyser> analyser(PDSDK_CreateLogicalStructAnalyser());
    // The analyser is kept only if the analysis succeeds; otherwise its handle frees it and the
    // next call starts again.
    if (analyser && analyser->Analyse(page_))
        analyser_ = std::move(analyser);
    return analyser_.get();
}

void PageViewItem::DropStructAnalyser() { analyser_.reset(); }

// Can be called repeatedly, since each pointer is cleared. The selection range, highlight and
// marks stay, and the next GetPage loads the page again.
void PageViewItem::ReleasePage() {
    ReleasePageText();
    DropStructAnalyser();
    if (page_)
        page_->Release();
    page_ = nullptr;
}

ViewHost* PageViewItem::GetViewHost() { return view_; }

int PageViewItem::IsSelected(void* identity) { return document_ ? document_->IsSelected(identity) : 0; }

bool PageViewItem::HasHighlight() const {
    // A rectangle without width or without height counts as no highlight.
    return highlight_.right != highlight_.left && highlight_.top != highlight_.bottom;
}

PageMark* PageViewItem::GetMarkAt(int index) {
    if (index < 0 || index >= GetMarkCount())
        return nullptr;
    return marks_[static_cast<size_t>(index)];
}

int PageViewItem::RemoveMark(int keyA, int keyB) {
    const auto found = std::find_if(marks_.begin(), marks_.end(),
                                    [&](PageMark* mark) { return mark->GetKeyA() == keyA && mark->GetKeyB() == keyB; });
    if (found == marks_.end())
        return 0;
    marks_.erase(found);
    return 1;
}

void PageViewItem::ClearMarks() {
    // Release must not add or remove marks on this item, because the loop walks the list itself.
    for (PageMark* mark : marks_)
        mark->Release();
    marks_.clear();
}

int PageViewItem::HasMark(int keyA, int keyB) {
    return std::any_of(marks_.begin(), marks_.end(),
                       [&](PageMark* mark) { return mark->GetKeyA() == keyA && mark->GetKeyB() == keyB; });
}

// The upper bound is exclusive, so results run from 0 to 0x7FFFFFFE and fit an int without turning
// negative.
int PageViewItem::NewRandomValue() { return static_cast<int>(QRandomGenerator::global()->bounded(0x7FFFFFFF)); }
