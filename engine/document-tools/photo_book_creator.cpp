/*
 * Lays queued pictures out in a grid on the pages of a new document, each centred in its cell and
 * clipped to the cell's rounded corners. Build drops the document of an earlier run, creates all
 * pages at once and fills them row by row from the top; DetachDocument then gives out the result.
 * PhotoBookCell and PhotoBookFit hold the geometry and need no creator. A document not taken away
 * is closed and deleted by the next Build or the destructor.
 */
#include "document-tools/photo_book_creator.h"

#include <array>

#include "IPDF_Document.h"
#include "IPDF_Page.h"
#include "IPDF_Progress.h"
#include "core/text_encoding.h"

namespace pdsdk {

namespace {

// Point kinds of a clip path.
constexpr int kMoveTo = 6;
constexpr int kLineTo = 2;
constexpr int kBezier = 4;
constexpr int kBezierClose = 5;
constexpr int kWindingRule = 2;

// The cell's rounded rectangle as a closed path; each corner curve starts its control points
// on the corner.
std::array<PathPoint, 17> RoundedRect(const PageRect& cell, float r) {
    const float x = cell.left;
    const float y = cell.bottom;
    const float w = cell.right - cell.left;
    const float h = cell.top - cell.bottom;
    // Runs counter-clockwise from the bottom edge. Each corner takes three points: the corner
    // itself, then the curve's end twice, as second control point and as end point. The last of
    // them also closes the path.
    return {{{x + r, y, kMoveTo},
             {x + w - r, y, kLineTo},
             {x + w, y, kBezier},
             {x + w, y + r, kBezier},
             {x + w, y + r, kBezier},
             {x + w, y + h - r, kLineTo},
             {x + w, y + h, kBezier},
             {x + w - r, y + h, kBezier},
             {x + w - r, y + h, kBezier},
             {x + r, y + h, kLineTo},
             {x, y + h, kBezier},
             {x, y + h - r, kBezier},
             {x, y + h - r, kBezier},
             {x, y + r, kLineTo},
             {x, y, kBezier},
             {x + r, y, kBezier},
             {x + r, y, kBezierClose}}};
}

}  // namespace

// Cells count from left to right, then downwards. The caller keeps cellOnPage below columns times
// rows; only a negative one is refused here.
bool PhotoBookCell(const PDSDK_PhotoBookLayout& layout, int cellOnPage, PageRect* cell) {
    if (!cell || layout.columns < 1 || layout.rows < 1 || cellOnPage < 0)
        return false;
    const float usableWidth =
        layout.pageWidth - 2 * layout.marginX - static_cast<float>(layout.columns - 1) * layout.spacingX;
    float top = layout.marginY + kPhotoBookTopBand;
    float usableHeight = layout.pageHeight - top - layout.marginY;
    // A page too short for the top band gives the band up and uses the height between its margins.
    if (usableHeight <= 0) {
        top = layout.marginY;
        usableHeight = layout.pageHeight - 2 * layout.marginY;
    }
    usableHeight -= static_cast<float>(layout.rows - 1) * layout.spacingY;
    if (usableWidth <= 0 || usableHeight <= 0)
        return false;
    const float cellWidth = usableWidth / static_cast<float>(layout.columns);
    const float cellHeight = usableHeight / static_cast<float>(layout.rows);
    const int column = cellOnPage % layout.columns;
    const int row = cellOnPage / layout.columns;
    // For a page 600 wide with margins of 50, two columns and a spacing of 20, the cells are (600
    // - 100 - 20) / 2 = 240 wide and the second starts at 50 + 260 = 310, ending at the right
    // margin. Rows work alike but are measured from the top, then flipped, as PDF's y axis points
    // up.
    const float left = layout.marginX + static_cast<float>(column) * (cellWidth + layout.spacingX);
    const float fromTop = top + static_cast<float>(row) * (cellHeight + layout.spacingY);
    *cell = {left, layout.pageHeight - (fromTop + cellHeight), left + cellWidth, layout.pageHeight - fromTop};
    return true;
}

PageRect PhotoBookFit(const PageRect& cell, int pixelWidth, int pixelHeight, float defaultAspect) {
    const double cellWidth = cell.right - cell.left;
    const double cellHeight = cell.top - cell.bottom;
    const double cellAspect = cellWidth / cellHeight;
    double aspect = pixelWidth >= 1 && pixelHeight >= 1 ? static_cast<double>(pixelWidth) / pixelHeight : defaultAspect;
    // With neither a pixel size nor a usable default, the picture fills the whole cell.
    if (aspect <= 0)
        aspect = cellAspect;
    // The tighter side decides: a square picture in a 200 by 100 cell becomes 100 by 100, with 50
    // free on its left and right.
    const double width = aspect > cellAspect ? cellWidth : cellHeight * aspect;
    const double height = aspect > cellAspect ? cellWidth / aspect : cellHeight;
    const double left = cell.left + (cellWidth - width) / 2;
    const double bottom = cell.bottom + (cellHeight - height) / 2;
    return {static_cast<float>(left), static_cast<float>(bottom), static_cast<float>(left + width),
            static_cast<float>(bottom + height)};
}

PhotoBookCreator::~PhotoBookCreator() { DropDocument(); }

void PhotoBookCreator::AddImageUtf8(const char* path, int width, int height) {
    // A null path is queued as an empty one, for which Build leaves the cell blank instead of
    // moving later pictures up.
    pictures_.push_back({path ? Utf8ToUtf16(path) : std::u16string(), width, height});
}

void PhotoBookCreator::AddImage(const char16_t* path, int width, int height) {
    pictures_.push_back({path ? std::u16string(path) : std::u16string(), width, height});
}

void PhotoBookCreator::DropDocument() {
    if (!document_)
        return;
    document_->Close(0);
    // Released as the engine releases the documents it hands out.
    delete document_;
    document_ = nullptr;
}

void PhotoBookCreator::Build(IPDF_Progress* progress) {
    // Comes before the checks, so a Build that returns early leaves no outdated document behind.
    DropDocument();
    const int count = static_cast<int>(pictures_.size());
    const int perPage = layout_.columns * layout_.rows;
    if (count < 1 || layout_.columns < 1 || layout_.rows < 1)
        return;
    // Rounds up: 7 pictures at 4 per page need (7 + 3) / 4 = 2 pages.
    const int pages = (count + perPage - 1) / perPage;
    if (progress)
        progress->SetRange(0, static_cast<float>(count));
    document_ = host_.NewDocument();
    if (!document_ || !document_->CreateNew(layout_.pageWidth, layout_.pageHeight, pages)) {
        DropDocument();
        return;
    }
    PageRect probe{};
    // All cells are the same size, so if the first one fits, the calls in the loop succeed as
    // well.
    if (!PhotoBookCell(layout_, 0, &probe))
        return;  // blank pages: the layout leaves no room for cells
    for (int pageIndex = 0; pageIndex < pages; ++pageIndex) {
        IPDF_Page* page = document_->LoadPage(pageIndex);
        // The pictures of a page that cannot be loaded are left out; later pages keep theirs, as
        // the index follows from the page number.
        if (!page)
            continue;
        for (int cellIndex = 0; cellIndex < perPage; ++cellIndex) {
            const int index = pageIndex * perPage + cellIndex;
            if (index >= count)
                break;
            // On cancelling, the pictures already placed on this page are still written, and the
            // document is kept with its remaining pages blank.
            if (progress && progress->IsCancelled()) {
                page->GenerateContent();
                page->Release();
                return;
            }
            PageRect cell{};
            PhotoBookCell(layout_, cellIndex, &cell);
            const Picture& picture = pictures_[static_cast<size_t>(index)];
            const PageRect place = PhotoBookFit(cell, picture.width, picture.height, layout_.defaultAspect);
            std::array<PathPoint, 17> outline = RoundedRect(cell, kPhotoBookCornerRadius);
            const ClipPointList clip{static_cast<int>(outline.size()), outline.data(), kWindingRule};
            if (!picture.path.empty())
                page->AddImageFromFileW(picture.path.c_str(), place.left, place.bottom, place.right - place.left,
                                        place.top - place.bottom, 1.0f, &clip);
            if (progress)
                progress->SetPos(static_cast<float>(index));
        }
        // The page's content is written once, with all its pictures.
        page->GenerateContent();
        page->Release();
    }
}

IPDF_Document* PhotoBookCreator::DetachDocument(int take) {
    IPDF_Document* document = document_;
    // With take set, the caller owns the document. Otherwise the pointer is only lent and ends
    // with the next Build or the creator.
    if (take)
        document_ = nullptr;
    return document;
}

}  // namespace pdsdk
