/*
 * Carries a split from the question to the report. The dialog gives the mode and output options,
 * NamingFor turns the options into naming rules, and one of three split functions does the work
 * while two callbacks link it to the progress window. The messages afterwards depend only on the
 * returned report, so a cancelled run takes the same path as a full one.
 */
#include "pages/SplitDocumentCommand.h"

#include <QFileInfo>

#include <memory>

#include "IPDF_Document.h"
#include "base/lang/LanguageLayer.h"
#include "base/resources/SplitPartsText.h"
#include "base/resources/StringTable.h"
#include "dialogs/PromptDialog.h"
#include "pages/SplitPdfDialog.h"
#include "pages/SplitEngine.h"
#include "pages/NewFileNames.h"
#include "ui/kit/ProgressWindow.h"

namespace {

SplitNaming NamingFor(const SplitPdfDialog& dialog, const QString& sourcePath) {
    const SplitOutputOptions& output = dialog.Output();
    SplitNaming naming;
    naming.folder = output.sameFolder ? QFileInfo(sourcePath).absolutePath() : output.folder;
    naming.useLabel = output.useLabel;
    // Any naming value other than LabelAfter puts the label in front.
    naming.labelBefore = output.naming != SplitOutputOptions::Naming::LabelAfter;
    naming.label = output.label;
    // A separator switched off in the dialog is passed on as empty text, whatever was typed for
    // it.
    naming.separator = output.useSeparator ? output.separator : QString();
    naming.baseName =
        sourcePath.isEmpty() ? LoadLangString(strings::kUntitled) : QFileInfo(sourcePath).completeBaseName();
    naming.overwrite = output.overwrite;
    return naming;
}

void Tell(const QString& message, QWidget* parent) { PromptDialog(QString(), message, parent).DoModal(); }

}  // namespace

void RunSplitDocument(IPDF_Document& document, const QString& sourcePath, QWidget* parent) {
    const QString sourceFolder = sourcePath.isEmpty() ? QString() : QFileInfo(sourcePath).absolutePath();
    SplitPdfDialog dialog(HasTopLevelBookmarks(document), sourceFolder, parent);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const SplitNaming naming = NamingFor(dialog, sourcePath);

    // Declared outside the block because it must outlive the progress window, which has to be gone
    // before the prompts below can be answered.
    SplitReport report;
    {
        // The progress window blocks the other windows while it lives.
        auto window = std::make_unique<ProgressWindow>(parent, QStringLiteral("Split PDF"));
        window->SetRange(0, 100, 1);
        window->GoModal(LoadLangString(strings::kSplitting), false);
        SplitProgress progress;
        // Both callbacks hold the window by reference, so they must not be used after this block.
        // Step 3 of 12 shows 25, and a maximum of 0 shows 100.
        progress.step = [&window](int position, int maximum) {
            window->SetPos(maximum > 0 ? position * 100 / maximum : 100);
            // The split runs inside this call, so messages are pumped at each step to let a click
            // on Cancel be noticed.
            window->PumpMessages(true);
        };
        progress.cancelled = [&window] { return window->IsCancelled(); };
        switch (dialog.SplitMode()) {
        case SplitPdfDialog::Mode::PageCount:
            report = SplitByPageCount(document, sourcePath, dialog.PagesPerPart(), naming, progress);
            break;
        case SplitPdfDialog::Mode::FileSize:
            report = SplitByFileSize(document, sourcePath, dialog.Megabytes(), naming, progress);
            break;
        case SplitPdfDialog::Mode::Bookmarks: report = SplitByBookmarks(document, sourcePath, naming, progress); break;
        }
    }
    if (!report.failed.isEmpty()) {
        // Two failed and five written parts are reported as 2 of 7. The names are filled in last,
        // so a percent sign followed by a digit in a file name is not taken for a placeholder.
        Tell(LoadLangString(strings::kSplitPartsFailed)
                 .arg(report.failed.size())
                 .arg(report.failed.size() + report.written.size())
                 .arg(report.failed.join(QStringLiteral(", "))),
             parent);
    }
    // Tested separately from the failures, so a partly failed split shows its error first and then
    // still offers the parts that were written.
    if (!report.written.isEmpty())
        OfferToShowWrittenFiles(SplitPartsWrittenText(report.written.size(), naming.folder), report.written, parent);
}
