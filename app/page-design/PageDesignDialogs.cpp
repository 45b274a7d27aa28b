/*
 * Takes one request to put a mark on pages from the designer's saved state to the user's answer.
 * The dialog built here writes into the same designer the request carries, so a return after the
 * snapshot either keeps those writes as the accepted result or restores first. The choice between
 * updating and adding is settled before the dialog opens, and goes both to the batch runner and
 * into the answer.
 */
#include "page-design/PageDesignDialogs.h"

#include <memory>

#include "IPDF_PageDesigner.h"
#include "base/host/AppHostCore.h"
#include "page-design/BackgroundDialog.h"
#include "page-design/BatesDialog.h"
#include "page-design/HeaderFooterDialog.h"
#include "page-design/WatermarkSettingsDialog.h"
#include "page-design/DesignerSnapshot.h"
#include "page-design/ExistingMarkCheck.h"

namespace {

// Gives null for a type outside the four cases; the caller then restores the snapshot and answers
// as if cancelled.
std::unique_ptr<PageDesignDialog> MakeDialog(const PageMarkDialogRequest& request, FontList* fonts, bool markFound) {
    IPDF_PageDesigner& designer = *request.designer;
    switch (request.markType) {
    case IPDF_PageDesigner::kWatermark:
        return std::make_unique<WatermarkSettingsDialog>(designer, fonts, request.currentPage, markFound,
                                                         request.parent);
    case IPDF_PageDesigner::kBackground:
        return std::make_unique<BackgroundDialog>(designer, request.currentPage, markFound, request.parent);
    case IPDF_PageDesigner::kHeaderFooter:
        return std::make_unique<HeaderFooterDialog>(designer, fonts, request.currentPage, request.parent);
    case IPDF_PageDesigner::kBates:
        return std::make_unique<BatesDialog>(designer, fonts, request.currentPage, markFound, request.parent);
    default: return nullptr;
    }
}

}  // namespace

PageMarkDialogAnswer RunPageMarkDialog(const PageMarkDialogRequest& request, FontList* fonts,
                                       const PageMarkBatchRunner& batchRunner) {
    if (!request.designer)
        return {};
    const DesignerSnapshot snapshot(*request.designer, request.markType);
    bool update = request.update;
    const bool found = FindExistingMark(*request.designer, request.markType, request.parent);
    // Bates marks skip the question, as does a request that already asks for an update; found
    // still reaches the Bates dialog through MakeDialog.
    if (found && !update && request.markType != IPDF_PageDesigner::kBates) {
        WatermarkExistDialog question(request.markType, request.parent);
        const int answer = question.exec();
        if (answer == WatermarkExistDialog::kClosed) {
            snapshot.Restore();
            return {};
        }
        update = answer == WatermarkExistDialog::kUpdateExisting;
    }
    std::unique_ptr<PageDesignDialog> dialog = MakeDialog(request, fonts, found);
    if (dialog && batchRunner) {
        // The captured references stay good because dialog is declared after update and so is
        // destroyed before it, and exec returns before this function does.
        dialog->SetBatchRunner(
            [&, window = dialog.get()] { batchRunner(*request.designer, request.markType, update, window); });
    }
    if (!dialog || dialog->exec() != QDialog::Accepted) {
        snapshot.Restore();
        return {};
    }
    return PageMarkDialogAnswer{true, update};
}

void InstallPageDesignDialogs(AppHostCore& host, PageMarkBatchRunner batchRunner) {
    host.SetPageMarkDialogRunner([&host, batchRunner = std::move(batchRunner)](const PageMarkDialogRequest& request) {
        return RunPageMarkDialog(request, host.GetFontList(), batchRunner);
    });
}
