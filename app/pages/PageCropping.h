// Cropping pages of a document: each listed page's CropBox becomes its MediaBox less the
// margins, as one undo step that keeps every page's crop box from before and after.
#pragma once

#include <optional>
#include <vector>

#include "pages/CropGeometry.h"
#include "document/UndoAction.h"

class DocumentInterface;

// The crop boxes of pages as they were and as they became; Undo and Redo set them again
// through the document, which records nothing for a box change.
class CropPagesUndo final : public UndoAction {
public:
    CropPagesUndo(DocumentInterface* document, std::vector<int> pages);

    // Reads the pages' crop boxes before the change, and after it.
    void SnapshotPages();
    void CapturePages();

    void Release() override { delete this; }
    QString GetName() const override;
    void Undo() override { SetBoxes(before_); }
    void Redo() override { SetBoxes(after_); }
    void Refresh() override {}

private:
    ~CropPagesUndo() override = default;
    std::vector<PageRect> ReadBoxes() const;
    void SetBoxes(const std::vector<PageRect>& boxes);

    DocumentInterface* document_;
    const std::vector<int> pages_;
    std::vector<PageRect> before_;
    std::vector<PageRect> after_;
};

struct CropOutcome {
    bool done = false;
    // The first listed page that is missing or whose box the margins would turn inside out.
    std::optional<int> refusedPage;
};

// The first listed page the margins would leave nothing of, or that is missing; none when the
// margins suit every page.
std::optional<int> FirstPageCropRefuses(DocumentInterface& document, const std::vector<int>& pages,
                                        const CropMargins& shownMargins);

// Crops the pages by margins as the user sees them (a turned page is cropped on the sides it
// shows there). Nothing changes when a page is missing or would lose its whole area.
CropOutcome CropPages(DocumentInterface& document, const std::vector<int>& pages, const CropMargins& shownMargins);
