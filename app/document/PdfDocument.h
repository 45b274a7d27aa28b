// PdfDocument: one open PDF of the program. It owns the engine document and offers the
// document services of DocumentInterface: page operations between before- and after-events,
// the modified state, the selection, permissions, saving.
//
// A document opened from a file has that file as its path name; a document made in memory
// has an untitled path until its first save asks where to put it.
#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <string>
#include <vector>

#include "base/host/DocumentInterface.h"

class AppHostCore;
class DocumentServices;
class IPDF_Creator;

// The security the next save applies; set by the password dialogs.
struct DocumentSecurity {
    // UpdatePermissions keeps the open password the file has (and its 256-bit AES file key)
    // and writes new permissions and, when given, a new permission password.
    enum Action { Keep = 0, Apply = 1, UpdatePermissions = 2, Remove = 3 };
    int action = Keep;
    bool userPasswordGiven = false;
    bool ownerPasswordGiven = false;
    int cipher = 0;
    int keyLength = 0;
    QByteArray userPassword;   // UTF-8
    QByteArray ownerPassword;  // UTF-8
    int permissions = 0;
    bool encryptMetadata = true;

    // Overwrites the passwords before they are dropped.
    void Wipe();
};

class PdfDocument final : public DocumentInterface {
public:
    explicit PdfDocument(DocumentServices& services);
    ~PdfDocument() override;
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;

    // A document loaded from a file: takes the engine document and shows the file's name.
    void SetEngineDocument(IPDF_Document* document, const QString& path);
    // A document made in memory: takes the engine document; it is modified and its first save
    // asks for a path. False for a null engine document (nothing changes).
    bool AttachPDFDocument(IPDF_Document* document, const QString& path, int openKind);
    // The path under which a document made in memory is shown: "Untitled" made unique among
    // the PDF files of the user's documents folder.
    static QString GetUntitledPath();

    // The host the document tells about its page operations and saves.
    AppHostCore& Host() const;
    QString Title() const { return title_; }
    QString PathName() const { return pathName_; }
    // The title and file of the document from now on.
    void SetPathName(const QString& path);
    bool NeedsFileName() const { return needsFileName_; }
    // Whether the file the document was read from was damaged and repaired to open: its first
    // save asks before it replaces the file.
    bool IsRepairedFile() const { return repairedFile_; }
    // Once the first page is shown: reads the rest of the page tree the load left unread (see
    // LoadDocumentFile) and repairs it as the load would have; a file that proves damaged
    // then says so, as one found damaged at open does. True when that changed the pages, which
    // the views then lay out again.
    bool FinishPageTreeCheck();
    int OpenKind() const { return openKind_; }

    // Tells the listeners the document is closing; its window then destroys it.
    void OnCloseDocument();

    void SetSecurity(DocumentSecurity security);
    const DocumentSecurity& PendingSecurity() const { return security_; }
    // Whether the saved file must be opened with a password the user set here.
    bool HasCurrentPassword() const { return hasCurrentPassword_; }
    // The password (UTF-8) the document was opened with, or the one its last security save
    // wrote; empty when none. Kept in memory only.
    void SetCurrentPassword(QByteArray utf8);
    QByteArray CurrentPassword() const { return currentPassword_; }
    void SetHasSignatures(bool value) { hasSignatures_ = value; }
    bool HasSignatures() const { return hasSignatures_; }
    void SetSignaturesScanned(bool value) { signaturesScanned_ = value; }
    bool SignaturesScanned() const { return signaturesScanned_; }
    // Looks for signed signature fields, once per document; true when this look found some:
    // the document counts as signed from then on, so that its first edit asks first.
    bool CheckSignaturesOnce();
    // Tells the user which signatures the document carries and asks whether to open the
    // signatures page; false without signatures.
    bool AskToOpenSignaturePanel();

    // Writes a copy of the document as it is now to `target` (never its own file), keeping
    // the security it was opened with; asks and shows nothing. False when it was not written,
    // also while a save writes the document.
    bool WriteRecoveryCopy(const QString& target);
    // Whether a save is writing the document now (its progress window lets events run).
    bool IsWriting() const { return writing_; }
    // A document opened from its recovery copy: it belongs to `documentPath` again (a document
    // made in memory when `untitled`) and shows as changed.
    void TakeRecoveredCopy(const QString& documentPath, bool untitled);

    // Sends the document's file as an e-mail attachment, saving unsaved changes first when the
    // user agrees; true once it was handed to the mail program.
    bool SendAsEmail();

    // DocumentInterface
    IPDF_Document* GetPDFDocument() override { return engine_; }
    void SetPDFDocument(IPDF_Document* document) override { engine_ = document; }
    int GetPageCount() override;
    PageItemInterface* GetPageObject(int pageIndex) override;
    PageItemInterface* FindPageObjectById(PDSDK_Object* pageDict) override;
    PageItemInterface* GetCurrentPageObject(int* pageIndex) override;
    int IsModified() override { return modified_; }
    uint64_t GetEditCount() override { return edits_; }
    void SetModified(int modified) override;
    int AddFlags(int bits) override { return flags_ |= bits; }
    int GetFlags() override { return flags_; }
    void AddPendingContentPage(PDSDK_Object* pageDict) override { pendingContentPages_.push_back(pageDict); }
    const char16_t* GetPathName() override;
    int MovePages(int target, const PageIndexArray& pages) override;
    int InsertPagesFromDocument(int position, IPDF_Document* source, const PageIndexArray& pages, int, int,
                                int) override;
    int ExtractPages(const PageIndexArray& pages, IPDF_Document* target) override;
    int DeletePages(int first, int count) override;
    int ReplacePages(int first, IPDF_Document* source, const PageIndexArray& pages) override;
    int RestorePageDrawing(const PageIndexArray& pages, IPDF_Document* source) override;
    int MovePage(int from, int to) override;
    int RotatePage(int page, int rotation) override;
    int SetPageBoxes(int page, const PageRect* mediaBox, const PageRect* cropBox) override;
    int Save() override;
    int SaveCopy() override;
    void SetViewState(int state) override { viewState_ = state; }
    int GetViewState() override { return viewState_; }
    SelectableItem* GetFocusObject() override { return focus_; }
    void SetFocusObject(SelectableItem* item) override;
    int IsSelected(void* identity) override;
    void AddToSelection(SelectableItem* item) override;
    int GetSelectionCount() override { return static_cast<int>(selection_.size()); }
    void ClearSelection() override;
    void RemoveFromSelection(SelectableItem* item) override;
    SelectableItem* GetSelectedAt(int index) override;
    void DrawSelectionDragFeedback(ViewHost* view, int kind, IntPoint press, IntPoint previous, IntPoint current,
                                   int first) override;
    void ApplySelectionDrag(ViewHost* view, int kind, IntPoint press, IntPoint release) override;
    void InvalidateSelectionDragArea(ViewHost* view, int kind, IntPoint press, IntPoint release) override;
    int SelectionKeyDown(PageItemInterface* page, uint32_t key, uint32_t repeat, uint32_t flags) override;
    int SelectionKeyUp(PageItemInterface* page, uint32_t key, uint32_t repeat, uint32_t flags) override;
    void SetDocText(const char16_t* text) override { docText_ = text ? text : u""; }
    void GetDocText(std::u16string& out) override { out = docText_; }
    int IsSelectedIdentity(void* identity) override { return IsSelected(identity); }
    UndoManager* GetUndoManager() override;
    void ClearUndoHistory() override;
    int MayChange() override;
    int GetCertification() override { return certification_; }
    void TellCertificationRefusal() override;
    void RefreshUndoItems() override;
    void AddLiveUndoStep(UndoAction* step) override { liveUndoSteps_.push_back(step); }
    void RemoveLiveUndoStep(UndoAction* step) override { std::erase(liveUndoSteps_, step); }
    std::vector<UndoAction*> GetLiveUndoSteps() override { return liveUndoSteps_; }
    void GetPermissions(int* modify, int* assemble, int* annotateAndFill, int* fillForms, int* copy, int* accessibility,
                        int* modifyAndAnnotate) override;
    int IsPermissionUnlocked() override { return permissionUnlocked_; }
    int RequestPassword() override;
    int GetAttachedCount() override { return static_cast<int>(attached_.size()); }
    void* GetAttachedAt(int index) override;
    void AddAttached(void* object) override { attached_.push_back(object); }

private:
    enum class WriteOutcome { Written, Cancelled, Failed };

    void RefreshTab();
    // Calls (handler, annotation) for each selected annotation that a handler accepts, the
    // last selected first.
    template <typename Call>
    void ForEachSelectedAnnotation(Call call);
    // The answer of the handler of the last selected item that has one; 0 when none has.
    template <typename Call>
    int ToSelectionHandler(Call call);
    void RegenerateContentPages();
    void StampModificationDate();
    // Where the save dialog starts: the document's folder and its title as a PDF file name.
    QString SuggestedSavePath() const;
    // Writes the document to `target` with the pending security, as an update after the
    // bytes its signatures cover when it holds any; tells the user why when it fails.
    WriteOutcome WriteTo(const QString& target);
    // Writes the document to `target`, which is its file from then on.
    int SaveTo(const QString& target);
    // The first save of a repaired file: replaces it, saves as another file, or nothing, as the
    // user answers.
    int SaveRepairedFile();
    // After the document was written to `target` (not the engine's own file): the engine
    // document reads that file from now on.
    void RebindTo(const QString& target);
    QByteArray PasswordOfSavedFile() const;
    void ForgetSelectionAndPendingState();
    void ResetSignatureFlags();
    // Asks whether to edit the signed document; remembers a yes for the document.
    bool AskToEditSignedDocument();
    // Undoes the edit the user did not want on a signed document, or says it cannot.
    void TakeBackRefusedEdit();
    // Hands a page operation's undo step to the undo manager.
    void RecordPageStep(UndoAction* step);

    DocumentServices& services_;
    IPDF_Document* engine_ = nullptr;
    // Set while a save writes the document.
    bool writing_ = false;
    // The file the engine document reads; empty for a document made in memory.
    QString engineFile_;
    QString title_;
    QString pathName_;
    std::u16string pathUtf16_;
    int permissionUnlocked_ = 0;
    bool hasCurrentPassword_ = false;
    QByteArray currentPassword_;
    DocumentSecurity security_;
    int viewState_ = 0;
    SelectableItem* focus_ = nullptr;
    int modified_ = 0;
    uint64_t edits_ = 0;
    bool hasSignatures_ = false;
    bool signaturesScanned_ = false;
    bool signedEditConfirmed_ = false;
    bool confirmingSignedEdit_ = false;
    int certification_ = 0;
    int flags_ = 0;
    std::vector<SelectableItem*> selection_;
    std::vector<PDSDK_Object*> pendingContentPages_;
    bool needsFileName_ = false;
    bool repairedFile_ = false;
    QString chosenSavePath_;
    int openKind_ = 0;
    std::u16string docText_;
    // Declared before the undo manager: its steps leave this list as they are released.
    std::vector<UndoAction*> liveUndoSteps_;
    std::unique_ptr<UndoManager> undoManager_;
    std::vector<void*> attached_;
};

// "%41" becomes "A": each "%" with two hexadecimal digits is one UTF-16 unit; a "%" with one
// digit followed by another character is the unit of that digit; every other "%" stays.
QString PercentDecode(const QString& text);
