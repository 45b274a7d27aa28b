// The document layout's navigation: relayout around an anchor page, pages, points, PDF
// destinations and the fit-visible zoom.
#include <algorithm>
#include <cmath>
#include <string_view>

#include "implementation/viewer/document_layout.h"
#include "implementation/viewer/inner_viewer.h"

namespace {

// A number of a destination array; 0 when missing or null.
float NumberAt(fz_context* ctx, pdf_obj* array, int index) {
    // Stays 0 when the read fails inside TryMu.
    float value = 0;
    pdsdk::TryMu(ctx, [&] { value = pdf_to_real(ctx, pdf_array_get(ctx, array, index)); });
    return value;
}

bool IsMissing(fz_context* ctx, pdf_obj* array, int index) {
    // Starts as true, so an entry that can't be read counts as missing.
    bool missing = true;
    pdsdk::TryMu(ctx, [&] {
        pdf_obj* item = pdf_array_get(ctx, array, index);
        missing = !item || pdf_is_null(ctx, item);
    });
    return missing;
}

}  // namespace

// On false the matrix and geometry aren't filled in, so callers must not go on with them.
bool DocumentLayout::PageMatrix(int pageIndex, fz_matrix* matrix, pdsdk::PageGeometry* geometry) {
    pdf_document* document = viewer_->Provider()->GetDocument();
    if (!document || pageIndex < 0 || pageIndex >= pageCount_)
        return false;
    viewer_->PageView(pageIndex);  // its real size
    fz_context* ctx = pdsdk::Ctx();
    pdf_obj* dict = nullptr;
    if (!pdsdk::TryMu(ctx, [&] { dict = pdf_lookup_page_obj(ctx, document, pageIndex); }) || !dict)
        return false;
    *geometry = pdsdk::ReadPageGeometry(dict);
    *matrix = pdsdk::DisplayMatrix(*geometry, 0, 0, PageWidth(pageIndex), PageHeight(pageIndex), State().rotation);
    return true;
}

// Puts the view where anchor_ says. The order matters: PositionOnPage sets the scroll at the old
// zoom, and SetZoom then carries that place over to the new zoom, around firstVisiblePage_, and
// clamps it.
void DocumentLayout::Relayout() {
    if (pageCount_ == 0)
        return;
    currentPage_ = std::clamp(anchor_.page, 0, pageCount_ - 1);
    viewer_->PageView(currentPage_);  // the page gone to is placed by its real size
    EnsureGrid();
    ViewState& s = State();
    s.zoom = std::clamp(s.zoom, 0.01, 64.0);
    PositionOnPage(currentPage_);
    firstVisiblePage_ = currentPage_;
    SetZoom(s.zoomMode, s.zoom, anchor_.height < 0 ? -1 : static_cast<int>(anchor_.height),
            anchor_.width < 0 ? -1 : static_cast<int>(anchor_.width), true);
    // From here on OnResize and RefitZoom act.
    laidOutOnce_ = true;
}

// Takes the page's corner, the last scroll position or a point on the page, and leaves clamping to
// its callers.
void DocumentLayout::PositionOnPage(int pageIndex) {
    const ViewState& s = State();
    const int x0 = PageX(pageIndex);
    const int y0 = PageY(pageIndex);
    double x = 0;
    double y = 0;
    if (!anchor_.useAnchor) {
        x = Columns() > 1 || x0 - s.sideMargin > s.sideMargin ? x0 - s.sideMargin : 0;
        y = gridRows_ > 1 ? y0 - s.topMargin : 0;
    } else if (!anchor_.pointValid) {
        x = scrollXf_;
        y = scrollYf_;
    } else {
        // The point is in pixels at zoom 1: a page at 1000 with a point 200 down at zoom 1.5 gives
        // 1300. A point above the page counts as its top.
        x = x0 + anchor_.x * s.zoom;
        y = y0 + std::max(0.0f, anchor_.y) * s.zoom;
    }
    // The target is used once; a later Relayout without a new one keeps the scroll position.
    anchor_.useAnchor = true;
    anchor_.pointValid = false;
    scrollX_ = static_cast<int>(x);
    scrollY_ = static_cast<int>(y);
    scrollXf_ = static_cast<float>(x);
    scrollYf_ = static_cast<float>(y);
}

void DocumentLayout::GoToPage(int pageIndex, bool fit) {
    anchor_.page = pageIndex;
    anchor_.pointValid = false;
    anchor_.useAnchor = false;  // the page from its top, not the last position
    anchor_.zoom = 1.0f;
    // Drops the rectangle of an earlier destination, so mode 6 keeps its zoom.
    anchor_.width = anchor_.height = -1;
    Relayout();
    if (fit)
        FitVisibleAdjust(pageIndex, true);
}

void DocumentLayout::GoToPoint(int pageIndex, float x, float y) {
    fz_matrix matrix;
    pdsdk::PageGeometry geometry;
    if (!PageMatrix(pageIndex, &matrix, &geometry))
        return;
    const fz_point point = fz_transform_point(fz_make_point(x, y), matrix);
    anchor_.page = pageIndex;
    anchor_.x = point.x;
    anchor_.y = point.y;
    anchor_.pointValid = anchor_.useAnchor = true;
    Relayout();
    // False keeps the point just gone to, instead of moving to the corner of the content.
    FitVisibleAdjust(pageIndex, false);
}

void DocumentLayout::GoToDest(pdf_obj* destination) {
    fz_context* ctx = pdsdk::Ctx();
    pdf_document* document = viewer_->Provider()->GetDocument();
    anchor_.pointValid = anchor_.useAnchor = false;
    anchor_.zoom = 1.0f;
    anchor_.width = anchor_.height = -1;
    int page = 0;
    const char* kind = "";
    pdsdk::TryMu(ctx, [&] {
        pdf_obj* target = pdf_array_get(ctx, destination, 0);
        // The target is a page index or a page object to look up. A number outside the document is
        // brought to the nearest page afterwards.
        page = pdf_is_int(ctx, target) ? pdf_to_int(ctx, target) : pdf_lookup_page_number(ctx, document, target);
        kind = pdf_to_name(ctx, pdf_array_get(ctx, destination, 1));
    });
    anchor_.page = std::clamp(page, 0, std::max(0, pageCount_ - 1));
    fz_matrix matrix;
    pdsdk::PageGeometry geometry;
    if (!PageMatrix(anchor_.page, &matrix, &geometry)) {
        Relayout();
        return;
    }
    const ViewState& s = State();
    // With an odd number of quarter turns, the page's own and the view's together, the page's x
    // runs vertically on screen, so FitH and FitV map their number on the other axis. A page
    // turned by 90 in a view turned once makes 2, which is even.
    const bool odd = (geometry.rotation / 90 + s.rotation) % 2 != 0;
    // Reaches the media box's far edge: corners 100, 100 and 712, 892 give 792 + 100 = 892. It
    // keeps XYZ positions from running far outside the page.
    const float extent =
        std::max(geometry.mediaBox.x1 - geometry.mediaBox.x0, geometry.mediaBox.y1 - geometry.mediaBox.y0) +
        std::max(std::fabs(geometry.mediaBox.x0), std::fabs(geometry.mediaBox.y0));
    const auto limited = [&](float v) { return std::clamp(v, -extent, extent); };
    const auto mapped = [&](float x, float y) { return fz_transform_point(fz_make_point(x, y), matrix); };
    const std::string_view name(kind);
    int zoomMode = s.zoomMode;
    double zoom = s.zoom;
    bool understood = true;
    if (name == "XYZ") {
        const fz_point point = mapped(limited(NumberAt(ctx, destination, 2)), limited(NumberAt(ctx, destination, 3)));
        anchor_.x = point.x;
        anchor_.y = point.y;
        const float destZoom = IsMissing(ctx, destination, 4) ? 0 : NumberAt(ctx, destination, 4);
        // 0 or no number keeps the current zoom and mode; 1.5 becomes mode 1, where SetZoom holds
        // it to the limits.
        if (destZoom == 1) {
            zoomMode = 2;
            zoom = 1.0;
        } else if (destZoom != 0) {
            zoomMode = 1;
            zoom = destZoom;
        }
    } else if (name == "Fit") {
        anchor_.y = 0;
        zoomMode = 3;
    } else if (name == "FitH" || name == "FitBH") {
        const float top = NumberAt(ctx, destination, 2);
        anchor_.y = (odd ? mapped(top, 0) : mapped(0, top)).y;
        zoomMode = name == "FitH" ? 4 : 7;
    } else if (name == "FitV") {
        const float left = NumberAt(ctx, destination, 2);
        anchor_.x = (odd ? mapped(0, left) : mapped(left, 0)).x;
        anchor_.y = 0;
        zoomMode = 5;
    } else if (name == "FitR") {
        // The box's size at zoom 1 goes through Relayout to mode 6: 300 by 200 in room of 900 by
        // 400 gives a zoom of 2.
        const fz_rect box =
            fz_transform_rect(fz_make_rect(NumberAt(ctx, destination, 2), NumberAt(ctx, destination, 3),
                                           NumberAt(ctx, destination, 4), NumberAt(ctx, destination, 5)),
                              matrix);
        anchor_.x = box.x0;
        anchor_.y = box.y0;
        anchor_.width = box.x1 - box.x0;
        anchor_.height = box.y1 - box.y0;
        zoomMode = 6;
    } else {
        // The view then goes to the page's top with its zoom mode as it was.
        understood = false;
    }
    if (understood) {
        anchor_.pointValid = anchor_.useAnchor = true;
        anchor_.zoomMode = zoomMode;
        anchor_.zoom = static_cast<float>(zoom);
        // Stored before Relayout, which reads both from the state.
        State().zoomMode = zoomMode;
        State().zoom = zoom;
    }
    Relayout();
}

// Does nothing outside mode 7. Single page mode scrolls to the corner of the page's content;
// continuous mode joins the content boxes of the pages passed in and lines up their left edge.
void DocumentLayout::FitVisibleAdjust(int pageIndex, bool reposition) {
    ViewState& s = State();
    PageViewImpl* view = viewer_->PageView(pageIndex);
    if (s.zoomMode != 7 || !view)
        return;
    const VisibleContent& content = view->GetVisibleContent(s.rotation);
    IPDF_ViewEvents* events = viewer_->Events();
    if (s.layoutMode == 0) {
        if (content.hasContent && reposition) {
            anchor_.page = pageIndex;
            anchor_.x = static_cast<float>(content.box.x0);
            anchor_.y = static_cast<float>(content.box.y0);
            anchor_.pointValid = anchor_.useAnchor = true;
            PositionOnPage(pageIndex);
            // Clamped here, as no SetZoom follows PositionOnPage in this case.
            scrollX_ = ClampX(scrollX_);
            scrollY_ = ClampY(scrollY_);
            viewer_->MarkDirty(true);
        }
        if (events)
            events->OnCurrentPageChanged(pageIndex);
    } else if (s.layoutMode == 1 && content.hasContent) {
        // Runs before the join, because making the grid empties visibleContent_.
        EnsureGrid();
        const fz_irect& box = content.box;
        // Boxes from 50 to 500 and from 30 to 480 across join to 30 to 500.
        visibleContent_ =
            fz_is_empty_irect(visibleContent_)
                ? box
                : fz_make_irect(std::min(visibleContent_.x0, box.x0), std::min(visibleContent_.y0, box.y0),
                                std::max(visibleContent_.x1, box.x1), std::max(visibleContent_.y1, box.y1));
        const int x = ClampX(static_cast<int>(visibleContent_.x0 * s.zoom + RowOffsetX()));
        if (x != scrollX_) {
            MoveTo(x, scrollY_);
            if (events)
                events->OnCurrentPageChanged(pageIndex);
        }
    }
}
