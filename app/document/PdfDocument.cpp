/*
 * Holds the state of one open document around its engine object and settles whether an edit may
 * stay. A document enters through SetEngineDocument or AttachPDFDocument, which both reset the
 * signature state that CheckSignaturesOnce later fills in. Edits report through SetModified, which
 * counts them, informs the undo manager and takes back a change that the certification or the user
 * refuses; MayChange decides the same question before an edit. The undo manager calls back into
 * SetModified, and confirmingSignedEdit_ keeps that round trip from asking again. Selection and
 * focus hold clones, which the document must release itself.
 */
#include "document/PdfDocument.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <strings.h>

#include <stdexcept>
#include <utility>

#include "IPDF_Document.h"
#include "pdsdk.h"
#include "pdsdk_document_queries.h"
#include "base/resources/StringTable.h"
#include "document/DocumentPermissions.h"
#include "document/DocumentServices.h"
#include "document/SignedFields.h"
#include "security/PermissionPassword.h"
#include "security/signatures/DocumentSignatures.h"
#include "security/signatures/SignatureResultText.h"
#include "security/signatures/SignatureSettings.h"
#include "security/signatures/SignatureTexts.h"
#include "base/host/AppHostCore.h"
#include "base/host/AnnotHandlerInterface.h"
#include "base/lang/LanguageLayer.h"
#include "document/UndoManager.h"
#include "base/values/HexDigit.h"
#include "base/values/SecretWipe.h"

namespace {

// Counts wrong passwords only; RequestPassword does not charge an attempt for other ways of ending
// the dialog.
constexpr int kPasswordAttempts = 4;

std::string FamilyOf(SelectableItem* item) {
    std::string family;
    item->GetFamilyName(family);
    return family;
}

}  // namespace

void DocumentSecurity::Wipe() {
    WipeSecret(userPassword);
    WipeSecret(ownerPassword);
}

PdfDocument::PdfDocument(DocumentServices& services) : services_(services) {}

AppHostCore& PdfDocument::Host() const { return services_.Host(); }

// Order matters: the undo manager goes while liveUndoSteps_ still exists, and undo steps, focus
// and selection are all released before the engine document they may refer to is closed.
PdfDocument::~PdfDocument() {
    if (focus_)
        focus_->Release();
    undoManager_.reset();
    for (SelectableItem* item : selection_)
        item->Release();
    security_.Wipe();
    WipeSecret(currentPassword_);
    if (engine_) {
        engine_->Close(0);
        PDSDK_ReleaseDocument(engine_);
    }
}

// Returns the document to "not looked at yet", so CheckSignaturesOnce scans again and a yes given
// for an earlier engine document does not carry over to the next.
void PdfDocument::ResetSignatureFlags() {
    hasSignatures_ = false;
    signaturesScanned_ = false;
    signedEditConfirmed_ = false;
    confirmingSignedEdit_ = false;
    certification_ = kCertificationNone;
}

void PdfDocument::SetEngineDocument(IPDF_Document* document, const QString& path) {
    ResetSignatureFlags();
    engine_ = document;
    repairedFile_ = document && PDSDK_WasDocumentRepaired(document) != 0;
    engineFile_ = QFileInfo(path).absoluteFilePath();
    SetPathName(path);
}

// The message appears at most once per loaded file: repairedFile_ is already true when the damage
// was found at open, and is set here before the message is shown. A document made in memory has an
// empty engineFile_ and so gets no message.
bool PdfDocument::FinishPageTreeCheck() {
    if (!engine_)
        return false;
    const bool pagesChanged = PDSDK_FinishPageTreeCheck(engine_) != 0;
    if (!repairedFile_ && !engineFile_.isEmpty() && PDSDK_WasDocumentRepaired(engine_) != 0) {
        repairedFile_ = true;
        services_.ShowMessage(LoadLangString(strings::kFileRepaired).arg(QFileInfo(engineFile_).fileName()), true);
    }
    return pagesChanged;
}

bool PdfDocument::AttachPDFDocument(IPDF_Document* document, const QString& path, int openKind) {
    if (!document)
        return false;
    ResetSignatureFlags();
    engine_ = document;
    engineFile_.clear();
    openKind_ = openKind;
    needsFileName_ = true;
    // Set directly rather than through SetModified, so attaching counts as no edit and raises no
    // question about signatures.
    modified_ = 1;
    SetPathName(path);
    return true;
}

QString PdfDocument::GetUntitledPath() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty())
        return {};
    const QString base = LoadLangString(strings::kUntitled);
    QString candidate = base;
    for (int n = 1; QFileInfo::exists(QDir(folder).filePath(candidate + QStringLiteral(".pdf"))); ++n)
        candidate = base + QString::number(n);
    return QDir(folder).filePath(candidate + QStringLiteral(".pdf"));
}

void PdfDocument::SetPathName(const QString& path) {
    const QFileInfo info(path);
    pathName_ = path.isEmpty() ? QString() : info.absoluteFilePath();
    // Kept as a member because GetPathName hands out a pointer into it; that pointer is good until
    // the next SetPathName or the end of the document.
    pathUtf16_ = pathName_.toStdU16String();
    title_ = info.fileName();
}

const char16_t* PdfDocument::GetPathName() { return pathUtf16_.c_str(); }

void PdfDocument::OnCloseDocument() { services_.Host().FireDocClosing(this); }

void PdfDocument::SetSecurity(DocumentSecurity security) {
    // The old passwords are overwritten before the assignment, which by itself would just let go
    // of their memory.
    security_.Wipe();
    security_ = std::move(security);
}

void PdfDocument::SetCurrentPassword(QByteArray utf8) {
    WipeSecret(currentPassword_);
    currentPassword_ = std::move(utf8);
}

int PdfDocument::GetPageCount() { return engine_ ? engine_->GetPageCount() : 0; }

PageItemInterface* PdfDocument::GetPageObject(int pageIndex) { return services_.PageItem(this, pageIndex); }

PageItemInterface* PdfDocument::FindPageObjectById(PDSDK_Object* pageDict) {
    return services_.PageItemByDict(this, pageDict);
}

PageItemInterface* PdfDocument::GetCurrentPageObject(int* pageIndex) {
    return services_.CurrentPageItem(this, pageIndex);
}

void PdfDocument::RefreshTab() {
    services_.UpdateDocumentTab(this, title_, modified_ != 0, engine_ && engine_->IsEncrypted());
}

// Takes the new state, nonzero for changed. Edits are counted and passed to the undo manager
// before anything is decided, so a refused edit has its undo step and is counted too.
void PdfDocument::SetModified(int modified) {
    if (modified)
        ++edits_;
    if (undoManager_) {
        if (modified)
            undoManager_->NoteChange();
        else
            undoManager_->MarkSaved();
    }
    // Later edits of an already modified document end here, so the checks below run when an
    // unmodified document first changes. After a refusal modified_ is still 0, and the next edit
    // is checked again.
    if (modified == modified_)
        return;
    // An edit refused inside a group that is still open is taken back with the whole group:
    // what the group marks after the refusal belongs to the same edit, and asks nothing more.
    if (modified && undoManager_ && undoManager_->IsGroupOpen() && undoManager_->HasActionAfterGroup())
        return;
    // A certification that permits no change takes back whatever changed the document.
    if (modified && certification_ == kCertificationNoChanges && !confirmingSignedEdit_) {
        // An open undo group cannot be undone halfway, so the undo waits until the group is
        // recorded; otherwise it happens at once.
        TellCertificationRefusal();
        if (undoManager_ && undoManager_->IsGroupOpen())
            undoManager_->AfterGroupRecorded([this] { TakeBackRefusedEdit(); });
        else
            TakeBackRefusedEdit();
        return;
    }
    // The edits that ask first (MayChange) never get here unconfirmed; one that changed the
    // document before asking is taken back when the user refuses.
    if (modified && hasSignatures_ && !signedEditConfirmed_ && !confirmingSignedEdit_ && !AskToEditSignedDocument()) {
        // An edit made inside a group is taken back once the group is complete.
        if (undoManager_ && undoManager_->IsGroupOpen())
            undoManager_->AfterGroupRecorded([this] { TakeBackRefusedEdit(); });
        else
            TakeBackRefusedEdit();
        return;
    }
    // Reached when a save or an undo clears the state, and for edits that passed both checks. The
    // tab is redrawn only on such a real change.
    modified_ = modified;
    RefreshTab();
}

// Keeps its own clone, so the caller's item may go away afterwards. Items count as the same when
// their identities match, which spares a new clone; null drops the focus.
void PdfDocument::SetFocusObject(SelectableItem* item) {
    if (!item) {
        if (focus_)
            focus_->Release();
        focus_ = nullptr;
        return;
    }
    if (focus_ && focus_->GetIdentity() == item->GetIdentity())
        return;
    if (focus_)
        focus_->Release();
    focus_ = item->Clone();
}

// Compares identities, not item pointers, because the selection stores clones that differ from the
// caller's item.
int PdfDocument::IsSelected(void* identity) {
    for (auto it = selection_.rbegin(); it != selection_.rend(); ++it) {
        if ((*it)->GetIdentity() == identity)
            return 1;
    }
    return 0;
}

// Null items and those already selected are ignored, so an identity is listed once. The stored
// clone belongs to the document until it is removed.
void PdfDocument::AddToSelection(SelectableItem* item) {
    if (!item || IsSelected(item->GetIdentity()))
        return;
    if (SelectableItem* copy = item->Clone())
        selection_.push_back(copy);
}

void PdfDocument::ClearSelection() {
    while (!selection_.empty()) {
        selection_.back()->Release();
        selection_.pop_back();
    }
}

void PdfDocument::RemoveFromSelection(SelectableItem* item) {
    if (!item)
        return;
    for (auto it = selection_.rbegin(); it != selection_.rend(); ++it) {
        if ((*it)->GetIdentity() == item->GetIdentity()) {
            (*it)->Release();
            // A reverse iterator's base() lies one past its element, hence the step forward first:
            // with three items and the last one matching, it.base() is the end, while
            // std::next(it).base() is index 2. The erase invalidates the iterators, so the method
            // returns at once.
            selection_.erase(std::next(it).base());
            return;
        }
    }
}

// The returned item is still owned by the selection: callers must not release it, and it is gone
// once it is deselected.
SelectableItem* PdfDocument::GetSelectedAt(int index) {
    if (index < 0 || index >= GetSelectionCount())
        throw std::out_of_range("selection index out of range");
    return selection_[static_cast<size_t>(index)];
}

// The family name is compared without regard to case. The callback must leave selection_
// unchanged, because the loop holds iterators into it.
template <typename Call>
void PdfDocument::ForEachSelectedAnnotation(Call call) {
    for (auto it = selection_.rbegin(); it != selection_.rend(); ++it) {
        if (strcasecmp(FamilyOf(*it).c_str(), "Annot") != 0)
            continue;
        // The cast relies on items of this family using the annotation's own address as their
        // identity.
        auto* annotation = static_cast<IPDF_Annot*>((*it)->GetIdentity());
        if (AnnotHandlerInterface* handler = services_.Host().FindHandlerAccepting(annotation))
            call(handler, annotation);
    }
}

void PdfDocument::DrawSelectionDragFeedback(ViewHost* view, int kind, IntPoint press, IntPoint previous,
                                            IntPoint current, int first) {
    ForEachSelectedAnnotation([&](AnnotHandlerInterface* handler, IPDF_Annot* annotation) {
        handler->DrawDragFeedback(view, annotation, kind, press, previous, current, first);
    });
}

void PdfDocument::ApplySelectionDrag(ViewHost* view, int kind, IntPoint press, IntPoint release) {
    ForEachSelectedAnnotation([&](AnnotHandlerInterface* handler, IPDF_Annot* annotation) {
        handler->ApplyDrag(view, annotation, kind, press, release);
    });
}

void PdfDocument::InvalidateSelectionDragArea(ViewHost* view, int kind, IntPoint press, IntPoint release) {
    ForEachSelectedAnnotation([&](AnnotHandlerInterface* handler, IPDF_Annot* annotation) {
        handler->InvalidateDragArea(view, annotation, kind, press, release);
    });
}

// The first handler found decides alone: even if it answers 0, items selected earlier are not
// asked.
template <typename Call>
int PdfDocument::ToSelectionHandler(Call call) {
    for (auto it = selection_.rbegin(); it != selection_.rend(); ++it) {
        std::string type;
        (*it)->GetSelectionTypeName(type);
        if (SelectionHandler* handler = services_.Host().GetSelectionHandler(type.c_str()))
            return call(handler, *it);
    }
    return 0;
}

// The page and the third argument are not used; the handler works from the selected item, the key
// and the flags.
int PdfDocument::SelectionKeyDown(PageItemInterface*, uint32_t key, uint32_t, uint32_t flags) {
    return ToSelectionHandler(
        [&](SelectionHandler* handler, SelectableItem* item) { return handler->OnKeyDown(this, item, key, flags); });
}

int PdfDocument::SelectionKeyUp(PageItemInterface*, uint32_t key, uint32_t, uint32_t flags) {
    return ToSelectionHandler(
        [&](SelectionHandler* handler, SelectableItem* item) { return handler->OnKeyUp(this, item, key, flags); });
}

// Created on first use. The last constructor argument says whether the present state counts as
// saved, which it does only for an unmodified document that has a file.
UndoManager* PdfDocument::GetUndoManager() {
    if (!undoManager_) {
        // Undoing back to where the document was saved leaves it unmodified; a document made
        // in memory stays modified until it has a file.
        undoManager_ = std::make_unique<UndoManager>(
            [this](bool atSavedState) {
                // Undoing to the saved state passes 0 to SetModified, which counts nothing, so the
                // change is counted here. Any other undo state is counted there as well and raises
                // edits_ by 2; compare the counter for difference, not as a number of edits.
                ++edits_;
                SetModified(atSavedState && !needsFileName_ ? 0 : 1);
            },
            !modified_ && !needsFileName_);
        undoManager_->SetStepsChangedListener([this] { services_.UndoStepsChanged(this); });
    }
    return undoManager_.get();
}

// Leaves a missing manager missing, since there is no history to clear yet.
void PdfDocument::ClearUndoHistory() {
    if (undoManager_)
        undoManager_->Clear();
}

void PdfDocument::RefreshUndoItems() {
    if (undoManager_)
        undoManager_->RefreshAll();
}

// Callers may pass null for answers they do not need. Without an engine document nothing is
// written, so they must set their variables beforehand.
void PdfDocument::GetPermissions(int* modify, int* assemble, int* annotateAndFill, int* fillForms, int* copy,
                                 int* accessibility, int* modifyAndAnnotate) {
    if (!engine_)
        return;
    const DocumentPermissions p = ReadDocumentPermissions(engine_, permissionUnlocked_ != 0);
    const std::pair<int*, int> answers[] = {{modify, p.modify},
                                            {assemble, p.assemble},
                                            {annotateAndFill, p.annotateAndFill},
                                            {fillForms, p.fillForms},
                                            {copy, p.copy},
                                            {accessibility, p.accessibility},
                                            {modifyAndAnnotate, p.modifyAndAnnotate}};
    for (const auto& [answer, allowed] : answers) {
        if (answer)
            *answer = allowed;
    }
}

// Asks until the password is right, the user cancels or kPasswordAttempts wrong ones were typed.
// The outcome replaces the earlier unlock state, so cancelling locks the document again.
int PdfDocument::RequestPassword() {
    int answer = 0;
    int failures = 0;
    while (engine_ && failures < kPasswordAttempts) {
        PasswordAnswer typed = services_.AskPermissionPassword(
            [this](const QByteArray& utf8) { return IsPermissionPassword(*engine_, utf8); });
        if (typed.end == PasswordAnswer::End::Cancel) {
            WipeSecret(typed.utf8);
            break;
        }
        // Asks again without counting a failure.
        if (typed.end == PasswordAnswer::End::Other)
            continue;
        // The answer is tested here again, whatever the dialog did with the check it was given.
        // The typed text is wiped right after, before either branch can leave the round.
        answer = IsPermissionPassword(*engine_, typed.utf8) ? 1 : 0;
        WipeSecret(typed.utf8);
        if (answer)
            break;
        ++failures;
    }
    // GetPermissions passes this on when it reads the permissions.
    permissionUnlocked_ = answer;
    return answer;
}

void* PdfDocument::GetAttachedAt(int index) {
    if (index < 0 || index >= GetAttachedCount())
        throw std::out_of_range("attached object index out of range");
    return attached_[static_cast<size_t>(index)];
}

// The order of the first test matters: the user is asked before Save runs, and a no or a failed
// save ends the method with nothing sent.
bool PdfDocument::SendAsEmail() {
    // What is on screen goes: changes not in the file yet are saved first, or nothing is sent.
    if ((modified_ || needsFileName_) && (!services_.AskToSaveBeforeMail(title_) || !Save()))
        return false;
    if (pathName_.isEmpty())
        return false;
    // The attachment name drops the last extension, adds .pdf and then decodes: "a%20b.pdf"
    // becomes "a b.pdf".
    const QString displayName = PercentDecode(QFileInfo(title_).completeBaseName() + QStringLiteral(".pdf"));
    // Status 1 means the user aborted the message: it was not sent.
    return services_.SendMail(pathName_, displayName).status == 0;
}

QString PercentDecode(const QString& text) {
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Stays -1 for an ordinary character and for a "%" that no hexadecimal digit follows, so
        // both are copied unchanged.
        const int high = c == u'%' && i + 1 < text.size() ? HexDigitValue(text.at(i + 1)) : -1;
        if (high < 0) {
            result += c;
            continue;
        }
        // Three cases: "%41" gives 4 * 16 + 1 = 65, "A"; "%4z" gives unit 4 and leaves "z" for the
        // next round; "%4" at the end of the text is kept as it stands. Decoded characters are not
        // looked at again, so "%2541" yields "%41".
        const int low = i + 2 < text.size() ? HexDigitValue(text.at(i + 2)) : -1;
        if (low >= 0) {
            result += QChar(static_cast<char16_t>(high * 16 + low));
            i += 2;
        } else if (i + 2 < text.size()) {
            result += QChar(static_cast<char16_t>(high));
            i += 1;
        } else {
            result += c;
        }
    }
    return result;
}

// To be called before an edit. The certification is tested first, because a confirmation cannot
// lift it. A no from the user is not remembered, so the next edit asks again.
int PdfDocument::MayChange() {
    if (certification_ == kCertificationNoChanges) {
        if (!confirmingSignedEdit_)
            TellCertificationRefusal();
        return 0;
    }
    if (!hasSignatures_ || signedEditConfirmed_)
        return 1;
    // While the question is open nothing else changes the document.
    if (confirmingSignedEdit_)
        return 0;
    return AskToEditSignedDocument() ? 1 : 0;
}

// The flag is up while the dialog is open, so that MayChange refuses other edits and SetModified
// does not open a second question.
bool PdfDocument::AskToEditSignedDocument() {
    confirmingSignedEdit_ = true;
    const bool confirmed = services_.ConfirmEditSignedDocument(certification_);
    confirmingSignedEdit_ = false;
    if (confirmed)
        signedEditConfirmed_ = true;
    return confirmed;
}

void PdfDocument::TellCertificationRefusal() {
    services_.ShowMessage(
        signature_texts::SignatureText(signature_texts::kCertifiedRefusal).arg(CertificationLine(certification_)),
        true);
}

// Undo reports back through SetModified; with the flag up, that call passes the certification and
// signature checks instead of starting another refusal. If there is no step to undo, the edit
// stays and the user is told.
void PdfDocument::TakeBackRefusedEdit() {
    // Taking it back is no new edit to ask about.
    confirmingSignedEdit_ = true;
    if (undoManager_ && undoManager_->CanUndo())
        undoManager_->Undo();
    else
        services_.ShowMessage(LoadLangString(strings::kSignedEditNotUndone), true);
    confirmingSignedEdit_ = false;
}

bool PdfDocument::CheckSignaturesOnce() {
    if (signaturesScanned_)
        return false;
    // Set before the fields are read, so a document without signatures is not searched again
    // either. certification_ is read only when signed fields exist and otherwise keeps its reset
    // value.
    signaturesScanned_ = true;
    if (ReadSignedFields(engine_).empty())
        return false;
    hasSignatures_ = true;
    certification_ = DocumentCertification(engine_);
    return true;
}

// The setting is tested first, so with verifyOnOpen off no signature is checked. Unlike
// CheckSignaturesOnce, this does the checking again on each call.
bool PdfDocument::AskToOpenSignaturePanel() {
    if (!SignatureSettings::Load().verifyOnOpen)
        return false;
    const std::vector<SignedField> fields = CheckSignedFields(engine_);
    return !fields.empty() && services_.AskToOpenSignaturePanel(SummarizeSignatures(fields));
}
