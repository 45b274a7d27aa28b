/*
 * Turns a path into an open engine document or a reason why there is none. LoadDocumentFile first
 * checks the path, then loads, asks for passwords if the engine wants one, and last tests that a
 * page can be read. Until that test passes the function owns the engine document and discards it
 * on every failure; afterwards the caller owns it. LoadFailureText words the outcome for the user.
 */
#include "document/DocumentLoader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

#include "IPDF_Document.h"
#include "IPDF_Page.h"
#include "pdsdk.h"
#include "pdsdk_document_queries.h"
#include "base/resources/StringTable.h"
#include "document/DocumentServices.h"
#include "security/UnlockPromptLoop.h"
#include "base/lang/LanguageLayer.h"

namespace {

void Discard(IPDF_Document* document) {
    document->Close(0);
    PDSDK_ReleaseDocument(document);
}

// True when the engine can load at least one page of the document.
bool HasReadablePage(IPDF_Document* document) {
    const int count = document->GetPageCount();
    // Stops at the first page that loads, so a sound file costs one page load; a page count of 0
    // answers false.
    for (int index = 0; index < count; ++index) {
        if (IPDF_Page* page = document->LoadPage(index)) {
            page->Release();
            return true;
        }
    }
    return false;
}

}  // namespace

LoadedDocument::Outcome CheckFileToRead(const QString& path) {
    const QFileInfo info(path);
    // exists() follows symbolic links, so a link whose target is gone counts as Missing.
    if (!info.exists())
        return LoadedDocument::Outcome::Missing;
    if (info.isDir())
        return LoadedDocument::Outcome::Folder;
    // Opening is what tells: the permission bits alone do not say what this user may do.
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    // Any other error, such as too many open files, is Failed, so that the user is not told about
    // permissions.
    if (descriptor < 0)
        return errno == EACCES || errno == EPERM ? LoadedDocument::Outcome::NotPermitted
                                                 : LoadedDocument::Outcome::Failed;
    ::close(descriptor);
    return LoadedDocument::Outcome::Loaded;
}

LoadedDocument LoadDocumentFile(const QString& path, DocumentServices& services) {
    LoadedDocument loaded;
    loaded.outcome = CheckFileToRead(path);
    if (loaded.outcome != LoadedDocument::Outcome::Loaded)
        return loaded;
    // The path check left Loaded here; without this reset, the return below would report success
    // with a null document.
    loaded.outcome = LoadedDocument::Outcome::Failed;
    IPDF_Document* document = PDSDK_NewDocument();
    if (!document)
        return loaded;
    // The document goes to a window, which checks the rest of its page tree once the first
    // page is shown.
    PDSDK_DeferPageTreeCheck(document);
    const std::u16string wide = path.toStdU16String();
    const QString fileName = QFileInfo(path).fileName();
    loaded.loadResult = document->LoadFromFileW(wide.c_str(), 0);
    if (loaded.loadResult == kLoadPassword) {
        // Attempt 0 is the first prompt and later numbers ask again. An empty optional means the
        // user stopped; whatever was typed is overwritten first.
        const PasswordAsker ask = [&](int attempt) -> std::optional<QByteArray> {
            PasswordAnswer answer =
                attempt == 0 ? services.AskPassword(path, fileName) : services.AskPasswordAgain(path, fileName);
            if (answer.end != PasswordAnswer::End::Ok) {
                answer.utf8.fill('\0');
                return std::nullopt;
            }
            return answer.utf8;
        };
        // Each try sets the password and loads the same path again. Only the password that opened
        // the file is kept in the result, so it stays empty for a file that needed none.
        loaded.loadResult = RunUnlockPromptLoop(ask, [&](const QByteArray& utf8) {
            document->SetPassword(utf8.constData());
            const int result = document->LoadFromFileW(wide.c_str(), 0);
            if (result == kLoadSuccess)
                loaded.password = utf8;
            return result;
        });
    }
    if (loaded.loadResult != kLoadSuccess) {
        Discard(document);
        // Still kLoadPassword after the loop means that no password opened the file; other codes
        // are real load errors.
        loaded.outcome =
            loaded.loadResult == kLoadPassword ? LoadedDocument::Outcome::GaveUp : LoadedDocument::Outcome::Failed;
        return loaded;
    }
    if (!HasReadablePage(document)) {
        Discard(document);
        loaded.outcome = LoadedDocument::Outcome::NoReadablePage;
        return loaded;
    }
    loaded.outcome = LoadedDocument::Outcome::Loaded;
    loaded.document = document;
    return loaded;
}

QString LoadFailureText(LoadedDocument::Outcome outcome, const QString& path) {
    const QString shown = QDir::toNativeSeparators(path);
    // There is no default label, so a compiler can warn when a new outcome has no case here.
    switch (outcome) {
    case LoadedDocument::Outcome::Missing: return LoadLangString(strings::kFileNotFound).arg(shown);
    case LoadedDocument::Outcome::NotPermitted: return LoadLangString(strings::kFileNotPermitted).arg(shown);
    case LoadedDocument::Outcome::Folder: return LoadLangString(strings::kFileIsFolder).arg(shown);
    case LoadedDocument::Outcome::NoReadablePage:
        return LoadLangString(strings::kNoReadablePage).arg(QFileInfo(path).fileName());
    case LoadedDocument::Outcome::Failed: return LoadLangString(strings::kOpenFailed);
    case LoadedDocument::Outcome::Loaded:
    case LoadedDocument::Outcome::GaveUp: break;
    }
    return {};
}
