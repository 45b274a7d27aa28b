// DocumentImpl: one PDF of the engine over a MuPDF document.
#pragma once

#include <array>
#include <string>
#include <unordered_set>
#include <vector>

#include "IPDF_Document.h"
#include "implementation/font_list.h"
#include "implementation/load_source.h"
#include "implementation/page_lock.h"
#include "core/mupdf_guard.h"
#include "core/objects/font.h"

class PageImpl;
namespace pdsdk {
struct PageTreeRepair;
}

class DocumentImpl : public IPDF_Document {
public:
    DocumentImpl();
    ~DocumentImpl() override;

    int CreateNew(float width, float height, int pageCount) override;
    int LoadFromMemory(const void* data, uint32_t size) override;
    int LoadFromFile(const char* path, int reparse) override;
    int LoadFromFileW(const char16_t* path, int reparse) override;
    void Close(int keepPdf) override;
    void SetPassword(const char* password) override;
    int GetPageCount() override;
    IPDF_Page* LoadPage(int index) override;
    void GetPageSizes(int count, float* widths, float* heights) override;
    IPDF_Page* LoadPageByDict(PDSDK_Object* pageDict) override;
    int CountFonts() override;
    void GetFontInfo(int index, char16_t* name, intptr_t* embedded, int32_t* typeCode, int32_t* number,
                     char16_t* alternateName, int32_t* number2) override;
    IPDF_Font* AddStandardFont(const char* name, int encoding) override;
    IPDF_Font* LoadFontFromFile(const char* path, int charset, int vertical) override;
    IPDF_Font* LoadFontFromFileW(const char16_t* path, int charset, int vertical) override;
    IPDF_Font* AddSystemFontA(const PDSDK_LogFontA* font, int vertical, int translateName) override;
    IPDF_Font* AddSystemFontW(const PDSDK_LogFontW* font, int vertical, int translateName) override;
    IPDF_Font* AddFontFromNamedObject(const IPDF_FaceNameSource* source, int charset) override;
    IPDF_Font* AddFontByNameCharset(const char* faceName, int charset, int vertical) override;
    int IsOwner() override;
    uint32_t GetPermissions() override;
    int IsEncrypted() override;
    int ReservedA() override { return 0; }
    int CheckPassword(const uint8_t* password, uint32_t length, int owner) override;
    int GetCryptInfo(int* cipher, const uint8_t** key, int* keyLength) override;
    int IsMetadataEncrypted() override;
    IPDF_PageOrganizer* CreatePageOrganizer() override;
    IPDF_PageDesigner* CreatePageDesigner() override;
    IPDF_BookmarkTree* CreateBookmarkTree() override;
    const char* GetTitle() override;
    const char* GetAuthor() override;
    const char* GetCreator() override;
    const char* GetCreationDate() override;
    const char* GetModDate() override;
    const char* GetSubject() override;
    const char* GetProducer() override;
    int CountSignatureFields() override;
    int GetSignatureInfo(int index, PDSDK_SignatureInfo* info) override;
    int GetSignatureContents(int index, uint8_t** signedBytes, uint32_t* signedLength, uint8_t** contents,
                             uint32_t* contentsLength) override;
    void FreeSignatureContents(uint8_t* signedBytes, uint8_t* contents) override;
    void SetTitle(const char* value) override;
    void SetAuthor(const char* value) override;
    void SetCreator(const char* value) override;
    void SetCreationDate(const char* value) override;
    void SetModDate(const char* value) override;
    void SetSubject(const char* value) override;
    int HasXRefStream() override;
    int ReservedB() override { return 0; }
    int ReservedC(void*) override { return 0; }

    // The MuPDF document, null while nothing is created or loaded.
    pdf_document* Pdf() const { return pdf_.get(); }
    // True when the PDF came from a file or memory image (it has a parser), false for CreateNew.
    bool IsParsed() const { return parsed_; }
    // The file the PDF was loaded from; empty for memory images and created documents.
    const std::string& Path() const { return path_; }
    // The password kept for loads (empty when none was set).
    const std::string& Password() const { return password_; }
    // True when the file had lost its page tree and the load gave it an empty one: a save
    // then keeps the objects nothing refers to, pages cut off from the lost tree among them.
    bool KeepsUnreachableObjects() const { return pageTreeLost_; }
    // True when the page tree the file was read from last was lost or broken and its pages
    // were found by their page objects.
    bool PagesFoundByObjects() const { return pagesFoundByObjects_; }

    // Loads from now on leave the object streams holding the pages of a tree whose counts vouch
    // for it unread, for a window that shows the first page before the rest is read: that
    // window then calls FinishPageTreeCheck. Anything that counts on the tree as a whole (page
    // operations, saves, the document tools) asks for PdfWithPagesChecked.
    void DeferPageTreeCheck() { deferTreeCheck_ = true; }
    // Reads what the load left of the page tree unread and repairs the tree as the load would
    // have, rebinding the pages handed out. True when that changed the pages (then and on
    // every later call): the views lay them out again.
    bool FinishPageTreeCheck();
    // The MuPDF document with its page tree checked whole.
    pdf_document* PdfWithPagesChecked();

    // Opens the document's file again with the given password, which becomes the kept one,
    // after a save replaced that file. Pages handed out stay usable and show the new file.
    // On failure the document stays as it was. Answers the load result.
    int ReloadFromFile(const std::string& password);

    // Pages handed out register themselves, so that a reload can rebind them.
    void AttachPage(PageImpl* page);
    void DetachPage(PageImpl* page);
    // The pages handed out and still alive; one page of the PDF may have several.
    const std::vector<PageImpl*>& LivePages() const { return livePages_; }
    // The lock of the page with that dictionary object number, shared by its wrappers.
    std::shared_ptr<pdsdk::PageLock> PageLockFor(int pageObjectNumber) { return pageLocks_.For(pageObjectNumber); }

    // The fonts text objects use, one per font dictionary of the current PDF
    // (implementation/objects/font.h).
    DocumentFonts& ModelFonts();
    // Widgets of the current PDF whose appearances were drawn again from their values, as a
    // form asking for it wants (implementation/formfill/requested_appearances.h).
    std::unordered_set<int>& RedrawnWidgets() { return redrawnWidgets_; }
    // The document's IPDF_Font for a font dictionary of its PDF, made on first use.
    IPDF_Font* WrapLibraryFont(pdf_obj* fontDict);
    // A substitute font found by name and style, added as AddFontByNameCharset adds one.
    IPDF_Font* AddSubstituteFont(const char* faceName, int flags, int weight, int italicAngle, int charset,
                                 int vertical);

private:
    enum InfoKey { kTitle, kAuthor, kCreator, kCreationDate, kModDate, kSubject, kProducer, kInfoKeyCount };

    // A document parsed by a load that asked for a password, with what it was read from: the
    // next load of the same source tries its password on it instead of parsing it again.
    struct LockedDocument {
        pdsdk::PdfDocumentPtr doc;
        pdsdk::LoadSource source;
    };

    // What an open did to the page tree of the file.
    struct TreeRepairs {
        bool treeLost = false;       // the file had none: an empty one was made
        bool pagesFound = false;     // the tree showed no page: they were found by their objects
        bool treeUnchecked = false;  // pages were taken for pages by the tree's counts, unread
    };

    int LoadStream(fz_stream* stream, const pdsdk::LoadSource& source);
    // Parses the stream into doc, unless doc holds a document already (one kept locked), and
    // opens it with the kept password. doc keeps the document when the answer is success, or
    // a password when nothingOpened tells that no password opened it.
    // deferTreeCheck: see DeferPageTreeCheck.
    int OpenParsed(fz_stream* stream, bool deferTreeCheck, pdsdk::PdfDocumentPtr& doc, TreeRepairs& repairs,
                   bool& nothingOpened);
    // Makes the tree agree with what an inspection of it, seen, found.
    static void RepairTreeAsSeen(fz_context* ctx, pdf_document* doc, const pdsdk::PageTreeRepair& seen,
                                 TreeRepairs& repairs);
    // emptyRefused: the empty password is known to open nothing.
    int Authenticate(pdf_document* doc, bool emptyRefused, bool& nothingOpened);
    // Where each live page stands in the current PDF, before that PDF is replaced.
    std::vector<int> LivePageIndexes() const;
    void RebindPages(const std::vector<int>& indexes);
    const char* ReadInfoText(InfoKey key);
    void WriteInfoText(InfoKey key, const char* value);
    pdf_obj* SignatureField(int index);
    // Writes the dictionaries of a font file (with its program when embed is set and the
    // dictionaries can hold it) and answers the document's font of them.
    IPDF_Font* AddFontFile(const char* path, int faceIndex, int charset, int vertical, int weight, int italicAngle,
                           bool substitute, bool embed = false);

    pdsdk::PdfDocumentPtr pdf_;
    LockedDocument locked_;
    bool parsed_ = false;
    bool hasLoader_ = false;  // a load was tried; a password can be set for the next one
    int authResult_ = 0;      // bits of the last successful authentication
    bool pageTreeLost_ = false;
    bool pagesFoundByObjects_ = false;
    bool deferTreeCheck_ = false;
    bool pageTreeUnchecked_ = false;    // FinishPageTreeCheck has the tree to read whole
    bool pagesChangedByCheck_ = false;  // FinishPageTreeCheck repaired the tree
    std::string path_;
    std::string password_;
    std::array<std::string, kInfoKeyCount> infoCache_;
    pdsdk::DocumentFontList fonts_;  // after pdf_: the fonts go first
    DocumentFonts modelFonts_;       // after pdf_: released before it
    std::vector<PageImpl*> livePages_;
    pdsdk::PageLocks pageLocks_;
    std::unordered_set<int> redrawnWidgets_;
};
