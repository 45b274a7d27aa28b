// PdfView: the commands that open pages of the right panel: the signatures page and
// the AI assistant's drop-down menu.
#include "base/host/DocumentWindowPanels.h"
#include "base/host/DocumentInterface.h"
#include "base/lang/LanguageLayer.h"
#include "base/resources/StringTable.h"
#include "ui/kit/PopupMenu.h"
#include "view/PdfView.h"
#include "view/PageViewCommandIds.h"

namespace {

using namespace view_commands;

struct AiMenuRow {
    int command;
    unsigned text;
    int kind;
};

// The Smart Command window of the last row is the document window's; the others are modes of
// the assistant panel.
constexpr int kSummaryKind = 5;
constexpr int kMindMapKind = 7;
constexpr int kSmartCommandKind = 8;

constexpr AiMenuRow kAiMenu[] = {
    {kAiSummarize, strings::kAiSummarize, 5},
    {kAiTalkPdf, strings::kAiTalkPdf, 0},
    {kAiMindMap, strings::kAiMindMap, 7},
    {kAiPdfAssistant, strings::kAiPdfAssistant, kSmartCommandKind},
};

}  // namespace

int PdfView::ShowAiMenu(QPoint global) {
    PopupMenu menu(this);
    for (const AiMenuRow& row : kAiMenu) {
        menu.AppendItem(LoadLangString(row.text), row.command);
    }
    const int chosen = menu.TrackPopup(PopupMenu::kCenterAlign, global.x(), global.y());
    for (const AiMenuRow& row : kAiMenu) {
        if (row.command == chosen)
            OpenAiFeature(row.kind);
    }
    return chosen;
}

void PdfView::OpenAiFeature(int kind) {
    if (kind == kSmartCommandKind) {
        if (DocumentWindowPanels* container = Container())
            container->RunRightPanelCommand(right_panel::kAiAssistant, kAiPdfAssistant);
        return;
    }
    ShowRightPanel(true, right_panel::kAiAssistant);
    const int command = kind == kSummaryKind ? kAiSummarize : kind == kMindMapKind ? kAiMindMap : kAiTalkPdf;
    if (DocumentWindowPanels* container = Container())
        container->RunRightPanelCommand(right_panel::kAiAssistant, command);
}

void PdfView::OnToggleSignaturePanel() {
    if (IsRightPanelShowing(right_panel::kSignatures)) {
        ShowRightPanel(false, right_panel::kSignatures);
        return;
    }
    if (document_ && document_->GetPDFDocument())
        ShowRightPanel(true, right_panel::kSignatures);
}
