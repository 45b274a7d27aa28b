// AiCommandExecutor: passwords and permissions (through the program's password window, never
// with a password from the answer), saving, splitting into a folder the user chose,
// converting, combining and translating.
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include <algorithm>

#include "IPDF_Document.h"
#include "ai/commands/AiCommandExecutor.h"
#include "ai/commands/AiCommandTexts.h"
#include "base/host/DocumentInterface.h"
#include "document/PdfDocument.h"
#include "base/resources/SplitPartsText.h"
#include "base/resources/StringTable.h"
#include "base/lang/LanguageLayer.h"
#include "platform/shell/FileManager.h"
#include "security/PermissionPassword.h"
#include "view/PdfView.h"

using namespace ai_texts;

namespace {

// A part folder is "<name>", else "<name>1" .. "<name>1000": the first that does not exist.
constexpr int kMaxFolderSuffix = 1000;

// One row ties the format word of a card to what the batch dialog is told: the output extension,
// the operation and the window title.
struct ConversionTarget {
    const char* word;
    const char* extension;
    const char* operationName;
    unsigned title;
    unsigned titleInTable;  // 0: the texts of this assistant
};

// Several rows share the operation "pdf-to-jpg" and differ in their extension and title, so the
// extension must be handed on together with the operation name.
constexpr ConversionTarget kConversionTargetTable[] = {
    {"ppt", ".pptx", "pdf-to-ppt", 34023, 1},     {"word", ".docx", "pdf-to-word", 34019, 1},
    {"excel", ".xlsx", "pdf-to-excel", 34021, 1}, {"png", ".png", "pdf-to-png", kPdfToPng, 0},
    {"jpg", ".jpg", "pdf-to-jpg", kPdfToJpg, 0},  {"bitmap", ".bmp", "pdf-to-jpg", kPdfToBitmap, 0},
    {"gif", ".gif", "pdf-to-jpg", kPdfToGif, 0},  {"tiff", ".tiff", "pdf-to-jpg", kPdfToTiff, 0},
};
constexpr int kConvertMode = 1;
constexpr int kCombineMode = 8;

// Finds the row for a card's format word, so "Word" and "WORD" both match "word". The result
// points into the constant table and stays valid; it is null for an unknown or empty word, which
// the caller has to test.
const ConversionTarget* LookupConversionTarget(const QString& word) {
    for (const ConversionTarget& row : kConversionTargetTable) {
        if (word.compare(QLatin1String(row.word), Qt::CaseInsensitive) == 0)
            return &row;
    }
    return nullptr;
}

// A name made fit to be one folder name: no separators, no "..", no control characters.
QString SafeFolderName(const QString& name) {
    // Separators are dropped first and leading dots and blanks after that, so "../a/b" becomes
    // "..ab" and then "ab". Dots inside the name stay, and a name with nothing left, such as
    // "...", becomes "split".
    QString safe;
    for (const QChar c : name) {
        if (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control)
            continue;
        safe += c;
    }
    while (safe.startsWith(u'.') || safe.startsWith(u' '))
        safe.remove(0, 1);
    return safe.isEmpty() ? QStringLiteral("split") : safe;
}

}  // namespace

// Returns the absolute path of the file the user picked, or an empty text after a cancel. The
// suggestion itself is never returned without that choice. The filter reaches only the standard
// dialog; a chooseFile callback gets just the suggestion.
QString AiCommandExecutor::ChooseSourceFile(const QString& suggestion, const QString& filter) {
    const QString chosen = context_.chooseFile
                               ? context_.chooseFile(suggestion)
                               : QFileDialog::getOpenFileName(context_.parent, QString(), suggestion, filter);
    return chosen.isEmpty() ? QString() : QFileInfo(chosen).absoluteFilePath();
}

// Asks for the owner password only when the document is encrypted, its permission password guards
// something and it has not been unlocked yet. The engine document is used without a null test, so
// RequireDocument must have succeeded before the call.
bool AiCommandExecutor::OwnerRights() {
    IPDF_Document* engine = context_.document->GetPDFDocument();
    if (!engine->IsEncrypted() || PermissionPasswordGuardsNothing(*engine) || context_.document->IsPermissionUnlocked())
        return true;
    return context_.requestOwnerPassword ? context_.requestOwnerPassword() : context_.document->RequestPassword() != 0;
}

// The common path of the three password commands. The cast is needed because the outcome is read
// from PdfDocument::PendingSecurity; a document of another kind is refused before any window
// opens.
int AiCommandExecutor::ChangeSecurity(SecurityChange change) {
    if (!RequireDocument() || !context_.view)
        return 0;
    auto* document = dynamic_cast<PdfDocument*>(context_.document);
    if (!document)
        return Refuse(AiText(kActionFailed));
    // The rights come before the security window, so a user who cannot give the owner password
    // never reaches the change itself.
    if (!OwnerRights())
        return Refuse(AiText(kRightRefused));
    // The password window asks with empty fields; a password in the answer is never used.
    if (change == SecurityChange::Remove)
        context_.view->OnRemovePassword();
    else
        context_.view->ChangeSecurity(change == SecurityChange::Permissions);
    // The window's Cancel leaves the document as it was, and says so.
    if (document->PendingSecurity().action == DocumentSecurity::Keep)
        return Refuse(AiText(kActionFailed));
    // Success means that a change is now pending in the document. Nothing is written to the file
    // here.
    return Done();
}

int AiCommandExecutor::SetOpenPassword(const AiActionCard&) { return ChangeSecurity(SecurityChange::OpenPassword); }

int AiCommandExecutor::SetPermissions(const AiActionCard&) { return ChangeSecurity(SecurityChange::Permissions); }

int AiCommandExecutor::RemoveSecurity(const AiActionCard&) { return ChangeSecurity(SecurityChange::Remove); }

int AiCommandExecutor::Save(const AiActionCard&) {
    DocumentInterface* document = RequireDocument();
    if (!document)
        return 0;
    return document->Save() ? Done() : Refuse(AiText(kActionFailed));
}

int AiCommandExecutor::SaveCopy(const AiActionCard&) {
    DocumentInterface* document = RequireDocument();
    if (!document)
        return 0;
    // The copy's place is chosen in the save dialog; a path in the answer is not written to.
    return document->SaveCopy() ? Done() : Refuse(AiText(kActionFailed));
}

int AiCommandExecutor::SplitDocument(const AiActionCard& card) {
    DocumentInterface* document = RequireDocument();
    if (!document)
        return 0;
    // Two things can be absent, the hooks object and the function inside it. Both are tested
    // before the user is asked for a folder.
    if (!context_.hooks || !context_.hooks->Splitter())
        return NotAvailable(card);
    const QString path = QString::fromStdU16String(document->GetPathName() ? document->GetPathName() : u"");
    const QFileInfo file(path);
    // The splitter is given the path of the source file as well as the document, so a document
    // that has no file on disk yet is refused with the request to save it first.
    if (path.isEmpty() || !file.isFile())
        return Refuse(AiText(kSaveCopyFirst));
    // Each mode is checked only for the value it uses: mode 1 needs a size above 0, mode 3 at
    // least one page per part, mode 2 neither. Writing !(size > 0) instead of size <= 0 also
    // refuses a NaN.
    if (card.splitMode < 1 || card.splitMode > 3 || (card.splitMode == 3 && card.pageCount < 1) ||
        (card.splitMode == 1 && !(card.splitSize > 0)))
        return Refuse(AiText(kActionFailed));
    // The folder the answer names only pre-fills the choice.
    const QString suggestion = !card.paths.isEmpty() && QFileInfo(card.paths.first()).isDir()
                                   ? QFileInfo(card.paths.first()).absoluteFilePath()
                                   : file.absolutePath();
    const QString chosen = context_.chooseFolder
                               ? context_.chooseFolder(suggestion)
                               : QFileDialog::getExistingDirectory(context_.parent, QString(), suggestion);
    if (chosen.isEmpty() || !QFileInfo(chosen).isDir())
        return Refuse(AiText(kActionFailed));
    // Only the last extension is cut off, so "a.b.pdf" gives the folder name "a.b". The same
    // cleaned name serves as the base name of the parts.
    const QString name = SafeFolderName(file.completeBaseName());
    QDir parent(chosen);
    QString folderName = name;
    // Tries "report", then "report1", "report2" and so on. The loop ends either at a free name or
    // after the last suffix, and the test below it tells the two apart by asking once more whether
    // the name exists.
    for (int suffix = 1; parent.exists(folderName) && suffix <= kMaxFolderSuffix; ++suffix)
        folderName = name + QString::number(suffix);
    if (parent.exists(folderName) || !parent.mkdir(folderName))
        return Refuse(AiText(kActionFailed));
    const QString folder = parent.filePath(folderName);
    SplitRequest request;
    request.document = document->GetPDFDocument();
    request.sourcePath = file.absoluteFilePath();
    request.mode = card.splitMode;
    request.pagesPerPart = card.pageCount;
    // Rounds to the nearest whole megabyte but never below one: 2.5 becomes 3, 5.4 becomes 5 and
    // 0.3 becomes 1 instead of 0.
    request.megabytes = std::max(1, static_cast<int>(card.splitSize + 0.5f));
    request.folder = folder;
    request.baseName = name;
    // The splitter reports the files it wrote. An empty list is taken as failure, which also makes
    // the calls to first() below valid.
    const QStringList written = context_.hooks->Splitter()(request, context_.parent);
    if (written.isEmpty())
        return Refuse(AiText(kActionFailed));
    if (context_.showInFolder)
        context_.showInFolder(written.first());
    else
        platform::ShowInFolder(written.first());
    return Done(SplitPartsWrittenText(written.size(), folder));
}

// There is no call to RequireDocument, because files named by the card can be converted while no
// document is open.
int AiCommandExecutor::Convert(const AiActionCard& card) {
    if (!context_.hooks || !context_.hooks->BatchDialog())
        return NotAvailable(card);
    const ConversionTarget* target = LookupConversionTarget(card.targetFormat);
    if (!target)
        return Refuse(AiText(kActionFailed));
    BatchDialogRequest request;
    request.mode = kConvertMode;
    request.operationName = QString::fromLatin1(target->operationName);
    request.outputExtension = QString::fromLatin1(target->extension);
    // The title numbers come from two separate text sources, so the row's flag must pick the
    // loader: 34019 goes through LoadLangString, kPdfToPng through AiText.
    request.title = target->titleInTable ? LoadLangString(target->title) : AiText(target->title);
    request.presetFiles = card.paths;
    // Files on the card take precedence; the open document stands in only when there are none. If
    // it has no path either, the dialog opens with an empty list.
    if (request.presetFiles.isEmpty() && context_.document && context_.document->GetPathName())
        request.presetFiles.push_back(QString::fromStdU16String(context_.document->GetPathName()));
    request.outputFolder = card.savePath;
    request.sameAsOriginFolder = card.sameFolder != 0;
    request.saveMode = card.saveMode;
    request.fileTypeFilter = QStringLiteral("pdf");
    // The dialog's outcome is not examined, so Done says that the dialog was run, not that files
    // were converted.
    context_.hooks->BatchDialog()(request, context_.parent);
    return Done();
}

int AiCommandExecutor::MergeFiles(const AiActionCard& card) {
    if (!context_.hooks || !context_.hooks->BatchDialog())
        return NotAvailable(card);
    BatchDialogRequest request;
    request.mode = kCombineMode;
    request.operationName = QStringLiteral("combin");
    request.outputExtension = QStringLiteral(".pdf");
    request.title = LoadLangString(strings::kCombinePdfTool);
    request.presetFiles = card.paths;
    request.outputFolder = card.savePath;
    request.saveMode = card.saveMode;
    // The filter comes from the card, as files of other types can be combined too, whereas Convert
    // fixes it to "pdf".
    request.fileTypeFilter = card.sourceFileType;
    context_.hooks->BatchDialog()(request, context_.parent);
    return Done();
}

int AiCommandExecutor::TranslateDocument(const AiActionCard& card) {
    if (!RequireDocument() || !context_.view)
        return 0;
    if (!context_.hooks || !context_.hooks->Translator())
        return NotAvailable(card);
    // The translator receives the view only; the languages on the card are not handed to it.
    context_.hooks->Translator()(*context_.view);
    return Done();
}
