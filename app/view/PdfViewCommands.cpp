// PdfView: the commands the page view runs: file, undo, zoom and page commands,
// the clipboard commands of the current tool, and the tool commands of its tool strip.
#include "base/host/AppHostCore.h"
#include "base/host/DocumentWindowPanels.h"
#include "base/host/ToolInterface.h"
#include "cloud/convert/ConversionKinds.h"
#include "view/PdfView.h"
#include "view/PageViewCommandIds.h"
#include "view/SignatureCommandIds.h"
#include "view/ToolCommands.h"

// Turns a command id into the view method that carries it out. Fixed ids are matched in the switch
// first, then the tool commands, then the tool group buttons, and last the page mark commands. For
// ids in the switch and the tool commands, true means the id was recognised, not that something
// happened: several commands do nothing without a document, tool or current page. Copy and
// select-all go through the current tool, and copy falls back to the selection's handlers.
bool PdfView::OnCommand(int id) {
    switch (id) {
    case kCmdFileSave: OnFileSave(); return true;
    case kCmdFileSaveAs: OnFileSaveAs(); return true;
    case kCmdEditUndo: OnEditUndo(); return true;
    case kCmdEditRedo: OnEditRedo(); return true;
    case kCmdZoomIn: OnZoomIn(); return true;
    case kCmdZoomOut: OnZoomOut(); return true;
    case kCmdZoomFitPage: OnZoomFitPage(); return true;
    case kCmdZoomFitWidth: OnZoomFitWidth(); return true;
    case kCmdZoomFitVisible: OnZoomFitVisible(); return true;
    case kCmdZoomActualSize: OnZoomActualSize(); return true;
    case kCmdPreviousPage: OnPreviousPage(); return true;
    case kCmdNextPage: OnNextPage(); return true;
    case kCmdRotateLeft: OnRotateLeft(); return true;
    case kCmdRotateRight: OnRotateRight(); return true;
    case view_commands::kEditCopy: OnEditCopy(); return true;
    case view_commands::kEditCut: OnEditCut(); return true;
    case view_commands::kEditPaste: OnEditPaste(); return true;
    case view_commands::kEditSelectAll: OnEditSelectAll(); return true;
    case view_commands::kEditFind: OnEditFind(); return true;
    case view_commands::kToggleSignaturePanel: OnToggleSignaturePanel(); return true;
    // These ids share one method, so the id itself is passed on to tell them apart; the redaction
    // group below works the same way.
    case view_commands::kSignDocument:
    case view_commands::kCertifyVisible:
    case view_commands::kCertifyHidden:
    case view_commands::kVerifyAllSignatures:
    case view_commands::kSignatureSettings:
    case view_commands::kDigitalIds: OnDigitalSignatureCommand(id); return true;
    case view_commands::kRedactMarkPage:
    case view_commands::kRedactApply:
    case view_commands::kRedactSearch:
    case view_commands::kRedactAppearance:
    case view_commands::kRedactPanel: OnRedactionCommand(id); return true;
    case view_commands::kPassword: OnPasswordCommand(); return true;
    case view_commands::kRemovePassword: OnRemovePassword(); return true;
    case view_commands::kSideBySide: OnCrossReading(); return true;
    case view_commands::kTranslateDocument: TranslateDocument(); return true;
    case view_commands::kConvertToWord: OnCloudConversion(convert::kPdfToWord); return true;
    case view_commands::kConvertToPpt: OnCloudConversion(convert::kPdfToPowerPoint); return true;
    case view_commands::kConvertToExcel: OnCloudConversion(convert::kPdfToExcel); return true;
    case view_commands::kConvertToText: OnCloudConversion(convert::kPdfToText); return true;
    case view_commands::kTextRecognize: OpenTextRecognition(TextRecognitionKind::RecognizeText); return true;
    case view_commands::kDoubleLayer: OpenTextRecognition(TextRecognitionKind::DoubleLayer); return true;
    case view_commands::kCompress:
        // The host may have no opener set, so it is tested before the call. The command counts as
        // handled either way and does not go on to the lookups below.
        if (document_ && host_.GetDocumentCompressOpener())
            host_.GetDocumentCompressOpener()(this, document_);
        return true;
    default: break;
    }
    if (const ToolCommand* command = FindPageViewToolCommand(id)) {
        // Has to run before the panel tests below, because they ask which tool is current now. If
        // the command leaves another tool current, no panel is opened.
        RunToolCommand(*command, host_, document_, this);
        RememberGroupTool();
        // Marking shows the list of marks beside the pages.
        if (id == view_commands::kRedaction && IsCurrentTool(command->tool))
            ShowRightPanel(true, right_panel::kRedaction);
        if (id == view_commands::kPlaceSignatureField && IsCurrentTool(command->tool))
            ShowRightPanel(true, right_panel::kSignatures);
        return true;
    }
    if (OnToolGroupButton(id))
        return true;
    // The last stage decides the result, so an id that nothing here knows comes back as false and
    // the caller can tell that it was not handled.
    return OnPageMarkCommand(id);
}

// Both text recognition commands end here and differ only in kind. Without a document or an opener
// from the host, nothing happens.
void PdfView::OpenTextRecognition(TextRecognitionKind kind) {
    if (document_ && host_.GetTextRecognitionOpener())
        host_.GetTextRecognitionOpener()(this, document_, kind);
}

void PdfView::OnEditCopy() {
    ToolInterface* tool = InputTool();
    if (currentPage_ < 0 || !tool)
        return;
    // A false result from the tool is the signal to fall back. When the tool did copy, the
    // handlers are not asked, so a selected annotation cannot replace what the tool copied.
    if (!tool->Copy(ItemAt(currentPage_, true)))
        CopyThroughSelectionHandlers();
}

// Unlike copy, this has no fallback: what gets selected on the current page is left entirely to
// the tool.
void PdfView::OnEditSelectAll() {
    ToolInterface* tool = InputTool();
    if (currentPage_ < 0 || !tool)
        return;
    // The item is tested as well as the index, so SelectAll never receives a null page item.
    if (PageViewItem* item = ItemAt(currentPage_, true))
        tool->SelectAll(item);
}
