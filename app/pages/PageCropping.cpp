/*
 * Works out new crop boxes for all listed pages before touching the document, so a single
 * unsuitable page leaves everything as it was. The same calculation serves the check in advance
 * and the crop itself. The undo step reads the boxes from the document before and after the change
 * and puts back either set on demand.
 */
#include "pages/PageCropping.h"

#include <utility>

#include "IPDF_Document.h"
#include "IPDF_Page.h"
#include "base/engine/EngineHandle.h"
#include "base/host/DocumentInterface.h"
#include "document/UndoManager.h"

namespace {

struct PageBoxes {
    PageRect media{};
    PageRect crop{};
    int quarterTurns = 0;
};

std::optional<PageBoxes> ReadPageBoxes(DocumentInterface& document, int index) {
    IPDF_Document* engine = document.GetPDFDocument();
    if (!engine || index < 0 || index >= engine->GetPageCount())
        return std::nullopt;
    EngineHandle<IPDF_Page> page(engine->LoadPage(index));
    PageBoxes boxes;
    if (!page || !page->GetMediaBox(&boxes.media))
        return std::nullopt;
    // A page that reports no crop box counts as showing its whole media box.
    if (!page->GetCropBox(&boxes.crop))
        boxes.crop = boxes.media;
    boxes.quarterTurns = page->GetRotation();
    return boxes;
}

}  // namespace

// The step keeps a bare pointer to the document, so the document must outlive it.
CropPagesUndo::CropPagesUndo(DocumentInterface* document, std::vector<int> pages)
    : document_(document), pages_(std::move(pages)) {}

QString CropPagesUndo::GetName() const { return QStringLiteral("Crop Pages"); }

void CropPagesUndo::SnapshotPages() { before_ = ReadBoxes(); }

void CropPagesUndo::CapturePages() { after_ = ReadBoxes(); }

std::vector<PageRect> CropPagesUndo::ReadBoxes() const {
    std::vector<PageRect> boxes;
    for (int page : pages_) {
        const std::optional<PageBoxes> read = ReadPageBoxes(*document_, page);
        // A page that cannot be read still gets an entry, because SetBoxes matches boxes to pages
        // by index.
        boxes.push_back(read ? read->crop : PageRect{});
    }
    return boxes;
}

void CropPagesUndo::SetBoxes(const std::vector<PageRect>& boxes) {
    for (size_t k = 0; k < pages_.size() && k < boxes.size(); ++k)
        document_->SetPageBoxes(pages_[k], nullptr, &boxes[k]);
}

namespace {

// Each page's new crop box; stops at the first page the margins do not suit.
std::vector<PageRect> CropBoxesFor(DocumentInterface& document, const std::vector<int>& pages,
                                   const CropMargins& shownMargins, std::optional<int>* refusedPage) {
    std::vector<PageRect> crops;
    for (int page : pages) {
        const std::optional<PageBoxes> boxes = ReadPageBoxes(document, page);
        // Margins are taken from the media box, not the present crop box, so cropping twice by the
        // same margins gives the same box. The page's turn first maps the margins from the sides
        // shown to the page's own sides.
        const std::optional<PageRect> crop =
            boxes ? CropBoxFor(boxes->media, PageSideMargins(shownMargins, boxes->quarterTurns)) : std::nullopt;
        if (!crop) {
            *refusedPage = page;
            // The list is short here, so a caller must look at refusedPage before using it.
            return crops;
        }
        crops.push_back(*crop);
    }
    refusedPage->reset();
    return crops;
}

}  // namespace

std::optional<int> FirstPageCropRefuses(DocumentInterface& document, const std::vector<int>& pages,
                                        const CropMargins& shownMargins) {
    std::optional<int> refused;
    CropBoxesFor(document, pages, shownMargins, &refused);
    return refused;
}

CropOutcome CropPages(DocumentInterface& document, const std::vector<int>& pages, const CropMargins& shownMargins) {
    CropOutcome outcome;
    const std::vector<PageRect> crops = CropBoxesFor(document, pages, shownMargins, &outcome.refusedPage);
    // An empty list ends here too, with done false and no refused page, and adds no undo step.
    if (outcome.refusedPage || pages.empty())
        return outcome;
    auto* step = new CropPagesUndo(&document, pages);
    // Must come before the loop below, or Undo would restore the new boxes.
    step->SnapshotPages();
    for (size_t k = 0; k < pages.size(); ++k)
        document.SetPageBoxes(pages[k], nullptr, &crops[k]);
    step->CapturePages();
    // The undo manager takes over the step; without one it is released here, which deletes it.
    if (UndoManager* undo = document.GetUndoManager())
        undo->AddAction(step);
    else
        step->Release();
    document.SetModified(1);
    outcome.done = true;
    return outcome;
}
