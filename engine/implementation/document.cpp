#include "implementation/document.h"

#include <cstring>
#include <filesystem>
#include <optional>
#include <string_view>

#include "pdf-extensions/block_file_stream.h"
#include "pdf-extensions/crypt_filters.h"
#include "pdf-extensions/loose_pages.h"
#include "pdf-extensions/lost_objects.h"
#include "pdf-extensions/opening_key.h"
#include "pdf-extensions/page_tree_walk.h"
#include "implementation/load_error.h"
#include "implementation/page.h"
#include "core/page_geometry.h"
#include "core/text_encoding.h"

using namespace pdsdk;

namespace {

void WipeString(std::string& s) {
    if (!s.empty())
        explicit_bzero(s.data(), s.size());
    s.clear();
}

}  // namespace

DocumentImpl::DocumentImpl() = default;

DocumentImpl::~DocumentImpl() { WipeString(password_); }

int DocumentImpl::CreateNew(float width, float height, int pageCount) {
    if (pdf_ || width == 0 || height == 0)
        return 0;
    fz_context* ctx = Ctx();
    pdf_document* doc = nullptr;
    const bool ok = TryMu(ctx, [&] {
        doc = pdf_create_document(ctx);
        const fz_rect box = fz_make_rect(0, 0, width, height);
        for (int i = 0; i < pageCount; ++i) {
            pdf_obj* resources = pdf_new_dict(ctx, doc, 0);
            pdf_obj* page = nullptr;
            fz_var(page);
            fz_try(ctx) {
                page = pdf_add_page(ctx, doc, box, 0, resources, nullptr);
                pdf_dict_put_rect(ctx, page, PDF_NAME(CropBox), box);
                pdf_insert_page(ctx, doc, 0, page);
            }
            fz_always(ctx) {
                pdf_drop_obj(ctx, page);
                pdf_drop_obj(ctx, resources);
            }
            fz_catch(ctx) { fz_rethrow(ctx); }
        }
    });
    if (!ok) {
        if (doc)
            pdf_drop_document(ctx, doc);
        return 0;
    }
    pdf_.reset(doc);
    locked_ = {};
    redrawnWidgets_.clear();
    parsed_ = false;
    authResult_ = 4;
    return 1;
}

int DocumentImpl::LoadStream(fz_stream* stream, const LoadSource& source) {
    const std::vector<int> bindings = LivePageIndexes();
    pdf_.reset();
    parsed_ = false;
    hasLoader_ = true;
    for (auto& text : infoCache_)
        text.clear();
    redrawnWidgets_.clear();
    PdfDocumentPtr doc;
    if (locked_.doc && locked_.source.SameAs(source))
        doc = std::move(locked_.doc);
    locked_ = {};
    TreeRepairs repairs;
    bool nothingOpened = false;
    const int result = OpenParsed(stream, deferTreeCheck_, doc, repairs, nothingOpened);
    if (result == kLoadPassword && nothingOpened)
        locked_ = {std::move(doc), source};
    if (result != kLoadSuccess)
        return result;
    pdf_ = std::move(doc);
    parsed_ = true;
    pageTreeLost_ = repairs.treeLost;
    pagesFoundByObjects_ = repairs.pagesFound;
    pageTreeUnchecked_ = repairs.treeUnchecked;
    pagesChangedByCheck_ = false;
    RebindPages(bindings);
    return kLoadSuccess;
}

bool DocumentImpl::FinishPageTreeCheck() {
    if (!pageTreeUnchecked_ || !pdf_)
        return pagesChangedByCheck_;
    pageTreeUnchecked_ = false;
    fz_context* ctx = Ctx();
    const PageTreeRepair seen = InspectPageTree(ctx, pdf_.get());
    if (seen.sound)
        return false;
    // The file's objects are not read again, as an open reads them for a tree that shows no
    // page: the kids taken by the counts are in the cross-reference data, so its objects were
    // not lost with it.
    const std::vector<int> bindings = LivePageIndexes();
    TreeRepairs repairs;
    RepairTreeAsSeen(ctx, pdf_.get(), seen, repairs);
    pageTreeLost_ = pageTreeLost_ || repairs.treeLost;
    pagesFoundByObjects_ = pagesFoundByObjects_ || repairs.pagesFound;
    pagesChangedByCheck_ = true;
    RebindPages(bindings);
    return true;
}

pdf_document* DocumentImpl::PdfWithPagesChecked() {
    FinishPageTreeCheck();
    return pdf_.get();
}

int DocumentImpl::OpenParsed(fz_stream* stream, bool deferTreeCheck, PdfDocumentPtr& doc, TreeRepairs& repairs,
                             bool& nothingOpened) {
    fz_context* ctx = Ctx();
    MuError error;
    // A document kept from a load that asked for a password is known to open with no empty
    // password: it was tried then.
    const bool kept = doc != nullptr;
    if (!kept) {
        pdf_document* parsed = nullptr;
        // MuPDF gives up on a file whose object stream lists an object stream (itself, say):
        // such a file is read again passing over that listing.
        if (TryMu(ctx, error, [&] { parsed = pdf_open_document_with_stream(ctx, stream); }))
            doc.reset(parsed);
        else if (!(doc = pdfext::OpenPassingOverListedObjectStreams(ctx, stream, error.message)))
            return LoadResultOf(error);
    }
    const int result = Authenticate(doc.get(), kept, nothingOpened);
    if (result != kLoadSuccess)
        return result;
    // Most trees are sound and say so in their counts. Opened for a window that shows its first
    // page at once, such a tree's pages are taken for pages by those counts, their object
    // streams left unread for FinishPageTreeCheck; a tree whose counts do not vouch for it is
    // inspected whole now. Objects are read only now that they can be decrypted.
    PageTreeRepair seen = deferTreeCheck ? InspectPageTreeByCounts(ctx, doc.get()) : InspectPageTree(ctx, doc.get());
    if (seen.presumed > 0 && !seen.sound)
        seen = InspectPageTree(ctx, doc.get());
    repairs.treeUnchecked = seen.presumed > 0;
    // A tree that is damaged and shows no page may have lost its objects with the file's
    // cross-reference data: they are looked for again before anything in the file changes.
    if (seen.pages == 0 && seen.damaged && !doc->crypt)
        pdfext::ReadObjectsAgain(ctx, doc.get());
    RepairTreeAsSeen(ctx, doc.get(), seen, repairs);
    // A file that parses to nothing usable is not a readable PDF.
    int pages = 0;
    const bool counted = TryMu(ctx, error, [&] { pages = pdf_count_pages(ctx, doc.get()); });
    const int opened = !counted ? LoadResultOf(error) : pages < 0 ? kLoadNotPdf : kLoadSuccess;
    if (opened != kLoadSuccess)
        doc.reset();
    return opened;
}

// MuPDF counts and finds pages by the tree's "Count" entries, which a file may get wrong by
// billions: they are made to agree with the pages the tree holds before anything asks for a
// page. A sound tree is left as it is, walked only by the inspection.
void DocumentImpl::RepairTreeAsSeen(fz_context* ctx, pdf_document* doc, const PageTreeRepair& seen,
                                    TreeRepairs& repairs) {
    repairs.treeLost = !seen.sound && GiveLostPageTree(ctx, doc);
    const PageTreeRepair tree = seen.sound ? seen : RepairPageTree(ctx, doc);
    // A tree that is lost or broken and shows no page: its pages are found by their objects.
    if (tree.pages == 0 && (repairs.treeLost || tree.damaged))
        repairs.pagesFound = pdfext::AdoptLoosePages(ctx, doc) > 0;
}

int DocumentImpl::Authenticate(pdf_document* doc, bool emptyRefused, bool& nothingOpened) {
    nothingOpened = false;
    fz_context* ctx = Ctx();
    int auth = 0;
    MuError error;
    // The password given (none is the empty one) is tried first, as owner and then as user
    // password; only when it opens nothing is the empty password tried. With AES-256 every
    // try costs hardened hashes, so no password is tried twice. After a password that opens
    // nothing, the empty one is not tried again when the key MuPDF computed for it while
    // opening already shows it opens nothing. With no password given, how MuPDF's own try
    // of the empty one ended is read off the file's validation entries, never off /Perms, so
    // a file whose /Perms entry is damaged still opens as it did. On a document kept from a
    // load that asked for a password the empty password is known to open nothing.
    bool givenPasswordOpened = false;
    if (!TryMu(ctx, error, [&] {
            if (password_.empty() && emptyRefused)
                return;
            if (password_.empty()) {
                const std::optional<int> atOpen = pdfext::EmptyPasswordAuthenticationAtOpen(ctx, doc);
                auth = atOpen ? *atOpen : pdf_authenticate_password(ctx, doc, "");
                return;
            }
            const bool emptyOpensNothing = emptyRefused || pdfext::EmptyPasswordRefusedAtOpen(ctx, doc);
            auth = pdf_authenticate_password(ctx, doc, password_.c_str());
            givenPasswordOpened = auth != 0;
            if (auth == 0 && !emptyOpensNothing)
                auth = pdf_authenticate_password(ctx, doc, "");
        }))
        return LoadResultOf(error);
    if (auth == 0) {
        nothingOpened = true;
        return kLoadPassword;
    }
    // An embedded-file filter may ask for the password at open with a key of its own.
    if (!pdfext::CheckEmbeddedFileFilter(ctx, doc, givenPasswordOpened ? password_ : std::string()))
        return kLoadPassword;
    authResult_ = auth;
    return kLoadSuccess;
}

int DocumentImpl::ReloadFromFile(const std::string& password) {
    if (path_.empty() || !parsed_)
        return kLoadCannotOpen;
    fz_context* ctx = Ctx();
    fz_stream* stream = nullptr;
    if (!TryMu(ctx, [&] { stream = pdfext::OpenBlockFileStream(ctx, path_.c_str()); }) || !stream)
        return kLoadCannotOpen;
    FzStreamPtr holder(stream);
    std::string previous = password_;
    password_ = password;
    const std::vector<int> bindings = LivePageIndexes();
    PdfDocumentPtr doc;
    TreeRepairs repairs;
    bool nothingOpened = false;
    // The file was written from a tree checked whole: it is read so again.
    const int result = OpenParsed(stream, false, doc, repairs, nothingOpened);
    if (result != kLoadSuccess) {
        WipeString(password_);
        password_ = previous;
        WipeString(previous);
        return result;
    }
    WipeString(previous);
    for (auto& text : infoCache_)
        text.clear();
    redrawnWidgets_.clear();
    pdf_ = std::move(doc);
    // The file written for a document that had lost its tree holds an empty one: what the
    // lost tree cut off is still kept.
    pageTreeLost_ = pageTreeLost_ || repairs.treeLost;
    pagesFoundByObjects_ = repairs.pagesFound;
    pageTreeUnchecked_ = false;
    RebindPages(bindings);
    return kLoadSuccess;
}

void DocumentImpl::AttachPage(PageImpl* page) { livePages_.push_back(page); }

void DocumentImpl::DetachPage(PageImpl* page) { std::erase(livePages_, page); }

std::vector<int> DocumentImpl::LivePageIndexes() const {
    std::vector<int> indexes(livePages_.size(), -1);
    if (!pdf_)
        return indexes;
    fz_context* ctx = Ctx();
    for (size_t i = 0; i < livePages_.size(); ++i) {
        pdf_obj* dict = livePages_[i]->PageObj();
        int index = -1;
        TryMu(ctx, [&] { index = pdf_lookup_page_number(ctx, pdf_.get(), dict); });
        indexes[i] = index;
    }
    return indexes;
}

// A page that no longer exists in the new PDF keeps showing the old one.
void DocumentImpl::RebindPages(const std::vector<int>& indexes) {
    const int count = GetPageCount();
    for (size_t i = 0; i < indexes.size() && i < livePages_.size(); ++i)
        if (indexes[i] >= 0 && indexes[i] < count)
            livePages_[i]->Rebind(indexes[i]);
}

int DocumentImpl::LoadFromMemory(const void* data, uint32_t size) {
    if (!data || size == 0)
        return kLoadNotPdf;
    fz_context* ctx = Ctx();
    fz_stream* stream = nullptr;
    if (!TryMu(ctx, [&] { stream = fz_open_memory(ctx, static_cast<const unsigned char*>(data), size); }))
        return kLoadCannotOpen;
    FzStreamPtr holder(stream);
    path_.clear();
    return LoadStream(stream, LoadSource::OfMemory());
}

int DocumentImpl::LoadFromFile(const char* path, int reparse) {
    if (!path)
        return kLoadCannotOpen;
    if (reparse && !hasLoader_)
        return kLoadCannotOpen;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return kLoadCannotOpen;
    const LoadSource source = LoadSource::OfFile(path);
    fz_context* ctx = Ctx();
    fz_stream* stream = nullptr;
    if (!TryMu(ctx, [&] { stream = pdfext::OpenBlockFileStream(ctx, path); }) || !stream)
        return kLoadCannotOpen;
    FzStreamPtr holder(stream);
    const int result = LoadStream(stream, source);
    path_ = result == kLoadSuccess ? path : std::string();
    return result;
}

int DocumentImpl::LoadFromFileW(const char16_t* path, int reparse) {
    if (!path)
        return kLoadCannotOpen;
    return LoadFromFile(Utf16ToUtf8(path).c_str(), reparse);
}

void DocumentImpl::Close(int keepPdf) {
    if (!keepPdf) {
        pdf_.reset();
        locked_ = {};
        parsed_ = false;
    }
}

void DocumentImpl::SetPassword(const char* password) {
    if (!hasLoader_)
        return;
    WipeString(password_);
    if (password)
        password_ = password;
}

// MuPDF's count reads the tree's "Count", which the load made agree with the pages the tree
// holds, and which MuPDF's page insertion and deletion keep up to date.
int DocumentImpl::GetPageCount() {
    if (!pdf_)
        return 0;
    fz_context* ctx = Ctx();
    int count = 0;
    if (!TryMu(ctx, [&] { count = pdf_count_pages(ctx, pdf_.get()); }))
        return 0;
    return count;
}

IPDF_Page* DocumentImpl::LoadPage(int index) {
    if (!pdf_ || index < 0 || index >= GetPageCount())
        return nullptr;
    return PageImpl::Load(this, index);
}

void DocumentImpl::GetPageSizes(int count, float* widths, float* heights) {
    if (!pdf_ || !widths || !heights)
        return;
    const int n = std::min(count, GetPageCount());
    fz_context* ctx = Ctx();
    for (int i = 0; i < n; ++i) {
        pdf_obj* page = nullptr;
        if (!TryMu(ctx, [&] { page = pdf_lookup_page_obj(ctx, pdf_.get(), i); }) || !page)
            continue;
        const PageGeometry geometry = ReadPageGeometry(page);
        widths[i] = geometry.width;
        heights[i] = geometry.height;
    }
}

IPDF_Page* DocumentImpl::LoadPageByDict(PDSDK_Object* pageDict) {
    if (!pdf_ || !pageDict)
        return nullptr;
    fz_context* ctx = Ctx();
    int index = -1;
    TryMu(ctx, [&] { index = pdf_lookup_page_number(ctx, pdf_.get(), pageDict); });
    return index >= 0 ? PageImpl::Load(this, index) : nullptr;
}

int DocumentImpl::IsOwner() {
    if (!pdf_ || !parsed_)
        return 1;
    if (!IsEncrypted())
        return 1;
    return (authResult_ & 4) ? 1 : 0;
}

uint32_t DocumentImpl::GetPermissions() {
    if (!pdf_ || !parsed_ || !pdf_->crypt)
        return 0xFFFFFFFFu;
    if (authResult_ & 4)
        return 0xFFFFFFFFu;
    fz_context* ctx = Ctx();
    int permissions = -1;
    TryMu(ctx, [&] { permissions = pdf_crypt_permissions(ctx, pdf_->crypt); });
    return static_cast<uint32_t>(permissions);
}

int DocumentImpl::IsEncrypted() { return pdf_ && parsed_ && pdf_->crypt ? 1 : 0; }

int DocumentImpl::CheckPassword(const uint8_t* password, uint32_t length, int owner) {
    if (!IsEncrypted())
        return 0;
    fz_context* ctx = Ctx();
    const std::string candidate(reinterpret_cast<const char*>(password), password ? length : 0);
    int auth = 0;
    TryMu(ctx, [&] { auth = pdf_authenticate_password(ctx, pdf_.get(), candidate.c_str()); });
    // Authentication replaces the file key: restore the one the document was opened with.
    int restored = 0;
    TryMu(ctx, [&] { restored = pdf_authenticate_password(ctx, pdf_.get(), password_.c_str()); });
    if (restored == 0)
        TryMu(ctx, [&] { pdf_authenticate_password(ctx, pdf_.get(), ""); });
    return (auth & (owner ? 4 : 2)) ? 1 : 0;
}

int DocumentImpl::GetCryptInfo(int* cipher, const uint8_t** key, int* keyLength) {
    if (!IsEncrypted() || !cipher || !key || !keyLength)
        return 0;
    fz_context* ctx = Ctx();
    const char* method = nullptr;
    int bits = 0;
    unsigned char* fileKey = nullptr;
    if (!TryMu(ctx, [&] {
            method = pdf_crypt_method(ctx, pdf_->crypt);
            bits = pdf_crypt_length(ctx, pdf_->crypt);
            fileKey = pdf_crypt_key(ctx, pdf_->crypt);
        }))
        return 0;
    const std::string_view name = method ? method : "";
    *cipher = name == "RC4" ? 1 : (name.rfind("AES", 0) == 0 ? 2 : 0);
    *key = fileKey;
    *keyLength = bits / 8;
    return fileKey ? 1 : 0;
}

int DocumentImpl::IsMetadataEncrypted() {
    if (!pdf_ || !parsed_)
        return 0;
    fz_context* ctx = Ctx();
    int result = 0;
    TryMu(ctx, [&] {
        pdf_obj* encrypt = pdf_dict_get(ctx, pdf_trailer(ctx, pdf_.get()), PDF_NAME(Encrypt));
        if (!pdf_is_dict(ctx, encrypt))
            return;
        pdf_obj* flag = pdf_dict_get(ctx, encrypt, PDF_NAME(EncryptMetadata));
        result = pdf_is_bool(ctx, flag) ? pdf_to_bool(ctx, flag) : 1;
    });
    return result;
}

int DocumentImpl::HasXRefStream() { return pdf_ && parsed_ && pdf_->has_xref_streams ? 1 : 0; }
