/*
 * Runs an export of page images from the choice of a folder to the closing report. The document's
 * path supplies the name and the starting folder, a copy of the document goes to the progress
 * dialog, and ExportSummary turns its result into the text shown at the end.
 */
#include "pages/ExportImagesCommand.h"

#include <QDir>
#include <QFileInfo>

#include "IPDF_Document.h"
#include "base/host/DocumentInterface.h"
#include "base/lang/LanguageLayer.h"
#include "base/resources/CountText.h"
#include "base/resources/StringTable.h"
#include "dialogs/PromptDialog.h"
#include "pages/PdfToImageDialog.h"
#include "pages/PageImageExport.h"
#include "pages/NewFileNames.h"
#include "ui/kit/SelectFolderDialog.h"

namespace {

int Ask(const QString& message, QWidget* parent) { return PromptDialog(QString(), message, parent).DoModal(); }

}  // namespace

QString ExportSummary(const PageImagesExportResult& result, const QString& folder) {
    QString text = CountText(result.written.size(), LoadLangString(strings::kExportWrittenOne),
                             LoadLangString(strings::kExportWritten))
                       .arg(QDir::toNativeSeparators(folder));
    // The line about failed pages is added only if there are any; the numbers are printed as the
    // result holds them.
    if (!result.failedPages.isEmpty()) {
        QStringList pages;
        for (int page : result.failedPages)
            pages << QString::number(page);
        text += u'\n' + LoadLangString(strings::kExportPagesFailed).arg(pages.join(QStringLiteral(", ")));
    }
    return text;
}

void RunExportPageImages(DocumentInterface& document, ImageFormat format, QWidget* parent) {
    IPDF_Document* engine = document.GetPDFDocument();
    if (!engine)
        return;
    const char16_t* pathName = document.GetPathName();
    // A document without a path gives an empty base name and so takes the untitled name. Only the
    // last suffix is cut: "a.b.pdf" becomes "a.b".
    const QFileInfo file(pathName ? QString::fromUtf16(pathName) : QString());
    const QString documentName =
        file.completeBaseName().isEmpty() ? LoadLangString(strings::kUntitled) : file.completeBaseName();
    QString chosen;
    if (!AskForFolder(parent, file.isAbsolute() ? file.absolutePath() : QString(), &chosen))
        return;
    // The folder question can succeed with nothing chosen, which gets a message, while a refused
    // question above ends quietly.
    if (chosen.isEmpty()) {
        Ask(LoadLangString(strings::kExportChooseFolder), parent);
        return;
    }
    const QString folder = ExportFolder(chosen, documentName);
    if (folder.isEmpty()) {
        Ask(LoadLangString(strings::kExportFolderUnusable).arg(chosen), parent);
        return;
    }
    // The export works on a copy of the document as shown, so unsaved changes are exported
    // and the view may go on while the pages are rendered.
    EngineDocumentHandle copy = CopyForExport(*engine);
    if (!copy) {
        Ask(LoadLangString(strings::kExportNoCopy), parent);
        return;
    }
    // The dialog takes over the copy, which is empty here afterwards. It must outlive the report,
    // since result refers into it.
    PdfToImageDialog progress(std::move(copy), folder, documentName, format, parent);
    const bool finished = progress.exec() == QDialog::Accepted;
    const PageImagesExportResult& result = progress.Result();
    // A cancelled export ends without a report unless pages had failed by then.
    if (!finished && result.failedPages.isEmpty())
        return;
    OfferToShowWrittenFiles(ExportSummary(result, folder), result.written, parent);
}
