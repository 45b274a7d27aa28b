/*
 * Decides whether an id has a taker by asking three sources in turn: a fixed table of ids, the two
 * tool-command lookups, and the tool groups. The first match ends the search, and an id found
 * nowhere gives false. The code only answers and runs nothing, so the table has to be kept in step
 * by hand with the handlers it stands for.
 */
#include "view/DocumentWindowCommands.h"

#include <algorithm>
#include <iterator>

#include "view/PdfView.h"
#include "view/PageViewCommandIds.h"
#include "view/SignatureCommandIds.h"
#include "view/ToolCommands.h"
#include "view/ToolGroups.h"

namespace {

// The ids the two views answer by number (DocumentView::OnCommand and
// PdfView::OnCommand).
constexpr int kNumberedCommands[] = {
    view_commands::kNavigationPanel,
    view_commands::kMenuActualSize,
    view_commands::kMenuFitPage,
    view_commands::kMenuFitWidth,
    view_commands::kMenuFitVisible,
    view_commands::kMenuZoomIn,
    view_commands::kMenuZoomOut,
    view_commands::kRebuildPages,

    kCmdFileSave,
    kCmdFileSaveAs,
    kCmdEditUndo,
    kCmdEditRedo,
    kCmdZoomIn,
    kCmdZoomOut,
    kCmdZoomFitPage,
    kCmdZoomFitWidth,
    kCmdZoomFitVisible,
    kCmdZoomActualSize,
    kCmdPreviousPage,
    kCmdNextPage,
    kCmdRotateLeft,
    kCmdRotateRight,

    view_commands::kEditCopy,
    view_commands::kEditCut,
    view_commands::kEditPaste,
    view_commands::kEditSelectAll,
    view_commands::kEditFind,
    view_commands::kEditDelete,
    view_commands::kToggleSignaturePanel,
    view_commands::kSignDocument,
    view_commands::kCertifyVisible,
    view_commands::kDigitalIds,
    view_commands::kCertifyHidden,
    view_commands::kVerifyAllSignatures,
    view_commands::kSignatureSettings,
    view_commands::kRedactMarkPage,
    view_commands::kRedactApply,
    view_commands::kRedactSearch,
    view_commands::kRedactAppearance,
    view_commands::kRedactPanel,
    view_commands::kNewBlankDocument,
    view_commands::kSideBySide,
    view_commands::kPassword,
    view_commands::kRemovePassword,
    view_commands::kCropSplit,
    view_commands::kConvertToWord,
    view_commands::kConvertToPpt,
    view_commands::kConvertToExcel,
    view_commands::kConvertToText,
    view_commands::kExportJpeg,
    view_commands::kExportPng,
    view_commands::kExportBitmap,
    view_commands::kExportTiff,
    view_commands::kExportGif,
    view_commands::kExportImagesMenu,
    view_commands::kTextRecognize,
    view_commands::kDoubleLayer,
    view_commands::kTranslateDocument,
    view_commands::kCompress,
    view_commands::kTranslateTextTool,
    view_commands::kEditReplace,
};

}  // namespace

bool DocumentWindowTakesCommand(int id) {
    // The scan is linear, so the order of the table has no effect on the answer.
    if (std::find(std::begin(kNumberedCommands), std::end(kNumberedCommands), id) != std::end(kNumberedCommands))
        return true;
    // Tool commands come from their own lookups, so an id known there needs no entry in the table
    // above.
    if (FindDocumentWindowToolCommand(id) || FindPageViewToolCommand(id))
        return true;
    // A group button counts only when its group remembers the last tool. An id that belongs to no
    // group gives false too, because the null test comes before the flag is read.
    const ToolGroup* group = FindToolGroup(id);
    return group && group->remembersLastTool;
}
