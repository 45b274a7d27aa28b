// Saving a document: in place, under a new name, and the first save of a document made in
// memory. The engine writes the new file beside its target and renames it into place, so a
// save that fails or is cancelled leaves the file that was there untouched. A document that
// holds digital signatures keeps the bytes they sign: its save (under a new name too) copies
// them and appends the changes as an update, and a save that cannot do that asks first.
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "IPDF_Creator.h"
#include "IPDF_Document.h"
#include "IPDF_Page.h"
#include "pdsdk.h"
#include "base/resources/StringTable.h"
#include "document/PdfDocument.h"
#include "document/DocumentServices.h"
#include "base/files/SameFile.h"
#include "document/SaveProgress.h"
#include "document/SignedFields.h"
#include "base/host/AppHostCore.h"
#include "base/host/ObjectHandler.h"
#include "base/lang/LanguageLayer.h"

namespace {

struct CreatorRelease {
    void operator()(IPDF_Creator* creator) const { creator->Release(); }
};

// Why no file can be written in the target's folder (an errno value); 0 when it can.
int FolderError(const QString& target) {
    const QString folder = QFileInfo(target).absolutePath();
    return access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0 ? 0 : errno;
}

// True when the target is a file nobody may write, or this user may not: the engine never
// saves over it.
bool IsReadOnlyFile(const QString& target) {
    const QFileInfo info(target);
    if (!info.exists() || info.isDir())
        return false;
    constexpr QFile::Permissions kWrite = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    return !(info.permissions() & kWrite) || access(QFile::encodeName(target).constData(), W_OK) != 0;
}

// What the user is told when the engine could not write the target; reason is the engine's
// (an errno value, 0 when it gave none).
QString SaveFailureText(const QString& target, int reason) {
    const QString shown = QDir::toNativeSeparators(target);
    const QString folder = QDir::toNativeSeparators(QFileInfo(target).absolutePath());
    if (reason == ENOSPC || reason == EDQUOT)
        return LoadLangString(strings::kSaveDiskFull).arg(shown);
    const int folderError = FolderError(target);
    if (reason == EROFS || folderError == EROFS)
        return LoadLangString(strings::kSaveDiskReadOnly).arg(folder);
    if (IsReadOnlyFile(target))
        return LoadLangString(strings::kSaveFileReadOnly).arg(shown);
    if (folderError == EACCES || folderError == EPERM)
        return LoadLangString(strings::kSaveFolderReadOnly).arg(folder);
    if (folderError != 0)
        return LoadLangString(strings::kSaveFolderNotWritable)
            .arg(folder, QString::fromLocal8Bit(std::strerror(folderError)));
    return LoadLangString(strings::kSaveWriteFailed).arg(shown);
}

}  // namespace

void PdfDocument::RegenerateContentPages() {
    if (pendingContentPages_.empty())
        return;
    const int count = GetPageCount();
    for (PDSDK_Object* dict : pendingContentPages_) {
        for (int index = 0; index < count; ++index) {
            PageItemInterface* item = GetPageObject(index);
            IPDF_Page* page = item ? item->GetPage() : nullptr;
            if (page && page->GetPageDict() == dict) {
                page->GenerateContent();
                break;
            }
        }
    }
    pendingContentPages_.clear();
}

void PdfDocument::StampModificationDate() {
    if (!engine_)
        return;
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("'D:'yyyyMMddHHmmss"));
    engine_->SetModDate(stamp.toLatin1().constData());
}

QByteArray PdfDocument::PasswordOfSavedFile() const {
    if (security_.action == DocumentSecurity::UpdatePermissions)
        return security_.ownerPasswordGiven && !security_.ownerPassword.isEmpty() ? security_.ownerPassword
                                                                                  : currentPassword_;
    if (security_.action != DocumentSecurity::Apply)
        return {};
    if (security_.ownerPasswordGiven && !security_.ownerPassword.isEmpty())
        return security_.ownerPassword;
    return security_.userPasswordGiven ? security_.userPassword : QByteArray();
}

PdfDocument::WriteOutcome PdfDocument::WriteTo(const QString& target) {
    // Signatures of a document read from a file cover its bytes; one made in memory has none
    // to keep. Content taken out on purpose leaves the file with every earlier revision.
    const int signatures = engineFile_.isEmpty() ? 0 : static_cast<int>(ReadSignedFields(engine_).size());
    const bool rewriteAgreed = (flags_ & kDocumentFlagRewriteOnSave) != 0;
    uint32_t flags = kCreatorObjectStreams | kCreatorProgressive;
    if (signatures > 0 && !rewriteAgreed)
        flags |= kCreatorIncremental;
    std::unique_ptr<IPDF_Creator, CreatorRelease> creator(engine_ ? PDSDK_NewCreator() : nullptr);
    if (!creator || !creator->Attach(engine_, flags)) {
        services_.ShowMessage(LoadLangString(strings::kSaveWriteFailed).arg(target), true);
        return WriteOutcome::Failed;
    }
    if (security_.action == DocumentSecurity::Remove) {
        creator->RemoveSecurity();
    } else if (security_.action == DocumentSecurity::Apply) {
        const QByteArray user = security_.userPasswordGiven ? security_.userPassword : QByteArray();
        const QByteArray owner = security_.ownerPasswordGiven ? security_.ownerPassword : QByteArray();
        PDSDK_StandardSecurityInfo info{};
        info.permissions = security_.permissions;
        info.ownerPassword = owner.constData();
        info.userPassword = user.constData();
        info.cipher = security_.cipher;
        info.keyLength = security_.keyLength;
        info.encryptMetadata = security_.encryptMetadata ? 1 : 0;
        creator->RemoveSecurity();
        creator->SetStandardSecurity(info);
    } else if (security_.action == DocumentSecurity::UpdatePermissions) {
        const QByteArray owner = security_.ownerPasswordGiven ? security_.ownerPassword : QByteArray();
        creator->SetAES256Security(security_.permissions, owner.constData(), nullptr, 0, 0,
                                   security_.encryptMetadata ? 1 : 0);
    }
    if (signatures > 0 && !rewriteAgreed && !creator->AppendsUpdate() &&
        !services_.ConfirmRewriteSignedDocument(signatures))
        return WriteOutcome::Cancelled;

    std::unique_ptr<ProgressSession> session = services_.BeginProgress(LoadLangString(strings::kSaving));
    SavePause pause;
    SaveProgress progress(session.get());
    const std::u16string path = target.toStdU16String();
    // The progress window lets events run while the engine writes: nothing else writes the
    // document meanwhile.
    writing_ = true;
    const int result = creator->SaveToFileW(path.c_str(), &pause, &progress);
    writing_ = false;
    // The progress window goes before anything is said: it would cover the message.
    session.reset();
    if (result == kSaveDone)
        return WriteOutcome::Written;
    if (result == kSaveCancelled || progress.IsCancelled())
        return WriteOutcome::Cancelled;
    services_.ShowMessage(SaveFailureText(target, creator->SaveError()), true);
    return WriteOutcome::Failed;
}

void PdfDocument::RebindTo(const QString& target) {
    const QByteArray password = PasswordOfSavedFile();
    const std::u16string path = target.toStdU16String();
    if (!engineFile_.isEmpty()) {
        // The engine reads the new file in place of the old one; the pages it handed out
        // stay bound. The old file is untouched, so it can be read again if that fails.
        if (!password.isEmpty())
            engine_->SetPassword(password.constData());
        if (engine_->LoadFromFileW(path.c_str(), 1) == kLoadSuccess) {
            engineFile_ = QFileInfo(target).absoluteFilePath();
        } else {
            const std::u16string previous = engineFile_.toStdU16String();
            engine_->LoadFromFileW(previous.c_str(), 1);
        }
        return;
    }
    // A document made in memory: a new engine document reads the saved file.
    IPDF_Document* reopened = PDSDK_NewDocument();
    if (!reopened)
        return;
    int result = reopened->LoadFromFileW(path.c_str(), 0);
    if (result == kLoadPassword && !password.isEmpty()) {
        reopened->SetPassword(password.constData());
        result = reopened->LoadFromFileW(path.c_str(), 0);
    }
    if (result != kLoadSuccess) {
        PDSDK_ReleaseDocument(reopened);
        return;
    }
    IPDF_Document* previous = engine_;
    engine_ = reopened;
    engineFile_ = QFileInfo(target).absoluteFilePath();
    services_.EngineDocumentReplaced(this);
    previous->Close(0);
    PDSDK_ReleaseDocument(previous);
}

void PdfDocument::ForgetSelectionAndPendingState() {
    pendingContentPages_.clear();
    attached_.clear();
    ClearSelection();
    SetFocusObject(nullptr);
    viewState_ = 0;
}

QString PdfDocument::SuggestedSavePath() const {
    const QString name = QFileInfo(title_).completeBaseName() + QStringLiteral(".pdf");
    return QFileInfo(pathName_).dir().filePath(name);
}

int PdfDocument::Save() {
    if (!engine_)
        return 0;
    if (repairedFile_ && !needsFileName_)
        return SaveRepairedFile();
    RegenerateContentPages();
    StampModificationDate();
    QString target = pathName_;
    if (needsFileName_) {
        target = chosenSavePath_.isEmpty() ? services_.AskSavePath(SuggestedSavePath()) : chosenSavePath_;
        if (target.isEmpty())
            return 0;
        chosenSavePath_ = target;
    }
    return SaveTo(target);
}

int PdfDocument::SaveCopy() {
    if (!engine_)
        return 0;
    RegenerateContentPages();
    StampModificationDate();
    const QString target = services_.AskSavePath(SuggestedSavePath());
    if (target.isEmpty())
        return 0;
    return SaveTo(target);
}

int PdfDocument::SaveTo(const QString& target) {
    AppHostCore& host = services_.Host();
    host.FireBeforeSave(this);
    if (WriteTo(target) != WriteOutcome::Written)
        return 0;
    if (security_.action != DocumentSecurity::Keep) {
        SetCurrentPassword(PasswordOfSavedFile());
        hasCurrentPassword_ = !currentPassword_.isEmpty();
    }
    if (needsFileName_)
        ForgetSelectionAndPendingState();
    if (!SameFile(engineFile_, target))
        RebindTo(target);
    // The document belongs to the file it was saved as from now on.
    if (needsFileName_ || !SameFile(pathName_, target)) {
        needsFileName_ = false;
        chosenSavePath_.clear();
        SetPathName(target);
        services_.AddRecentFile(pathName_);
    }
    security_.Wipe();
    security_ = DocumentSecurity();
    flags_ &= ~kDocumentFlagRewriteOnSave;
    host.FireAfterSave(this);
    modified_ = 1;
    SetModified(0);
    return 1;
}
