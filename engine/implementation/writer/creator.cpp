#include "implementation/writer/creator.h"

#include <sys/mman.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "pdsdk.h"
#include "pdf-extensions/aes256_security.h"
#include "implementation/writer/mupdf_pass.h"
#include "implementation/writer/one_pass_writer.h"
#include "implementation/writer/replacement_file.h"
#include "implementation/writer/save_steps.h"
#include "implementation/writer/written_file_check.h"
#include "implementation/document.h"
#include "core/text_encoding.h"

using namespace pdsdk;
using pdfext::OutputSecurity;
using pdfext::PassResult;

namespace {

struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

// Bytes between the two passes stay in memory: a document being encrypted never lies
// on disk in the clear.
FilePtr NewMemoryFile() {
    const int fd = memfd_create("pelcaro-save", MFD_CLOEXEC);
    if (fd < 0)
        return nullptr;
    FILE* file = fdopen(fd, "w+b");
    if (!file)
        close(fd);
    return FilePtr(file);
}

std::string PasswordText(const char* password) { return password ? password : ""; }

// AES-256 security came with PDF 1.7 (as pdf_version() gives it).
constexpr int kAes256Version = 17;

}  // namespace

PDSDK_EXPORT IPDF_Creator* PDSDK_NewCreator() {
    StartEngine();
    return new CreatorImpl;
}

int CreatorImpl::Attach(IPDF_Document* document, uint32_t flags) {
    document_ = dynamic_cast<DocumentImpl*>(document);
    if (!document_ || !document_->PdfWithPagesChecked()) {
        document_ = nullptr;
        return 0;
    }
    // An incremental update of a file with a classic cross-reference table stays classic.
    if ((flags & kCreatorIncremental) && !document_->HasXRefStream())
        flags &= ~kCreatorObjectStreams;
    flags_ = flags;
    return 1;
}

int CreatorImpl::SetStandardSecurity(PDSDK_StandardSecurityInfo info) {
    security_ = OutputSecurity::kStandard;
    standard_.permissions = info.permissions;
    standard_.userPassword = PasswordText(info.userPassword);
    standard_.ownerPassword = PasswordText(info.ownerPassword);
    standard_.cipher = info.cipher;
    standard_.keyLength = info.keyLength;
    standard_.encryptMetadata = info.encryptMetadata != 0;
    return 1;
}

int CreatorImpl::SetAES256Security(int32_t permissions, const char* ownerPassword, const char* userPassword, int, int,
                                   int encryptMetadata) {
    security_ = OutputSecurity::kAes256Update;
    aes256_.permissions = permissions;
    aes256_.encryptMetadata = encryptMetadata != 0;
    aes256_.userPassword = PasswordText(userPassword);
    aes256_.hasUserPassword = !aes256_.userPassword.empty();
    aes256_.ownerPassword = PasswordText(ownerPassword);
    aes256_.hasOwnerPassword = !aes256_.ownerPassword.empty();
    return 1;
}

int CreatorImpl::RemoveSecurity() {
    security_ = OutputSecurity::kNone;
    return 1;
}

int CreatorImpl::AppendsUpdate() { return document_ && document_->Pdf() && PlanSave().incremental ? 1 : 0; }

int CreatorImpl::SaveToFile(const char* path, IPDF_PauseHandler* pause, IPDF_Progress* progress) {
    return path ? Save(path, pause, progress) : kSaveFailed;
}

int CreatorImpl::SaveToFileW(const char16_t* path, IPDF_PauseHandler* pause, IPDF_Progress* progress) {
    return path ? Save(Utf16ToUtf8(path), pause, progress) : kSaveFailed;
}

CreatorImpl::SavePlan CreatorImpl::PlanSave() const {
    SavePlan plan;
    pdf_document* doc = document_->Pdf();
    fz_context* ctx = Ctx();
    int revision = 0;
    bool canAppend = false;
    TryMu(ctx, [&] {
        if (doc->crypt)
            revision = pdf_crypt_revision(ctx, doc->crypt);
        canAppend = doc->file && pdf_can_be_saved_incrementally(ctx, doc);
    });
    plan.sourceEncrypted = revision > 0;
    plan.security = security_;
    // New passwords for AES-256 apply only to a source that uses it; others keep their security.
    if (plan.security == OutputSecurity::kAes256Update && revision < 5)
        plan.security = OutputSecurity::kKeep;
    // An update appended to the file cannot re-encrypt what the file already holds, nor mend
    // a file that lost its page tree.
    plan.incremental = (flags_ & kCreatorIncremental) && canAppend && document_->IsParsed() &&
                       plan.security == OutputSecurity::kKeep && !document_->KeepsUnreachableObjects();
    plan.encrypted = plan.security == OutputSecurity::kStandard || plan.security == OutputSecurity::kAes256Update ||
                     (plan.security == OutputSecurity::kKeep && plan.sourceEncrypted);
    // The engine writes object streams itself, and new AES-256 security; libqpdf writes the
    // other encryptions.
    const bool newAes256 = plan.security == OutputSecurity::kStandard && pdfext::NewAes256Security::Makes(standard_);
    plan.onePass = !plan.incremental && (((flags_ & kCreatorObjectStreams) && !plan.encrypted) || newAes256);
    plan.secondPass = !plan.incremental && !plan.onePass && ((flags_ & kCreatorObjectStreams) || plan.encrypted);
    return plan;
}

PassResult CreatorImpl::WriteDirectly(const SavePlan& plan, FILE* output, SaveSteps& steps) const {
    pdf_document* doc = document_->Pdf();
    PrepareFullRewrite(doc);
    OnePassOptions options;
    options.objectStreams = (flags_ & kCreatorObjectStreams) != 0;
    options.keepUnreferenced = document_->KeepsUnreachableObjects();
    pdfext::NewAes256Security security;
    if (plan.security == OutputSecurity::kStandard) {
        if (!security.Make(doc, standard_))
            return PassResult::kFailed;
        options.crypt = security.Crypt();
        options.encryption = security.Dictionary();
        options.id = security.Id();
        options.minimumVersion = kAes256Version;
    }
    const std::function<bool()> step = [&steps] { return steps.Step(); };
    return WriteInOnePass(doc, output, options, step);
}

PassResult CreatorImpl::Write(const SavePlan& plan, FILE* output, SaveSteps& steps) const {
    if (plan.onePass)
        return WriteDirectly(plan, output, steps);
    MuPdfPassOptions first;
    first.incremental = plan.incremental;
    // The first pass keeps the source's encryption only for the second pass to read or
    // rewrite it; new security starts from the plain document.
    first.keepEncryption = plan.security == OutputSecurity::kKeep || plan.security == OutputSecurity::kAes256Update;
    first.keepUnreferenced = document_->KeepsUnreachableObjects();
    if (!plan.secondPass)
        return WriteWithMuPdf(document_->Pdf(), output, first, steps);

    FilePtr between = NewMemoryFile();
    if (!between)
        return PassResult::kFailed;
    const PassResult written = WriteWithMuPdf(document_->Pdf(), between.get(), first, steps);
    if (written != PassResult::kDone)
        return written;
    pdfext::QpdfPassOptions second;
    second.objectStreams = (flags_ & kCreatorObjectStreams) != 0;
    second.security = plan.security;
    second.standard = standard_;
    second.aes256 = aes256_;
    second.password = document_->Password();
    second.keepUnreferenced = first.keepUnreferenced;
    const std::function<bool()> step = [&steps] { return steps.Step(); };
    const pdfext::QpdfPassFunction pass = pdfext::QpdfPass();
    if (!pass)
        return PassResult::kFailed;
    return pass(between.get(), output, second, step);
}

std::string CreatorImpl::PasswordAfterSave(const SavePlan& plan) const {
    switch (plan.security) {
    case OutputSecurity::kNone: return {};
    case OutputSecurity::kStandard:
        return standard_.ownerPassword.empty() ? standard_.userPassword : standard_.ownerPassword;
    case OutputSecurity::kAes256Update:
        if (aes256_.hasOwnerPassword)
            return aes256_.ownerPassword;
        if (aes256_.hasUserPassword)
            return aes256_.userPassword;
        return document_->Password();
    case OutputSecurity::kKeep: break;
    }
    return document_->Password();
}

int CreatorImpl::Save(const std::string& path, IPDF_PauseHandler* pause, IPDF_Progress* progress) {
    saveError_ = 0;
    // What is written is the page tree as it holds, checked whole.
    if (!document_ || !document_->PdfWithPagesChecked() || path.empty())
        return kSaveFailed;
    fz_context* ctx = Ctx();
    int last = 1;
    TryMu(ctx, [&] { last = pdf_xref_len(ctx, document_->Pdf()) - 1; });
    SaveSteps steps(pause, progress, (flags_ & kCreatorProgressive) != 0, last);

    std::error_code ec;
    const bool ownFile = !document_->Path().empty() && std::filesystem::equivalent(document_->Path(), path, ec);
    std::unique_ptr<ReplacementFile> file = ReplacementFile::Create(path, &saveError_);
    if (!file)
        return kSaveFailed;
    steps.Start();
    const SavePlan plan = PlanSave();
    PassResult result = Write(plan, file->File(), steps);
    // A file that does not read back with the document's pages never replaces the target:
    // MuPDF writes a document whose page tree it cannot find without a catalog.
    if (result == PassResult::kDone &&
        !ReadsWithPageTree(file->File(), PasswordAfterSave(plan), PageTreeCount(document_->Pdf())))
        result = PassResult::kFailed;
    if (result == PassResult::kDone && !file->Commit())
        result = PassResult::kFailed;
    if (result == PassResult::kCancelled || steps.Cancelled())
        return kSaveCancelled;
    steps.Finish();
    if (result != PassResult::kDone) {
        saveError_ = file->FailureReason();
        return kSaveFailed;
    }
    // MuPDF reads lazily from the file it opened, which is no longer the document's file.
    if (ownFile)
        document_->ReloadFromFile(PasswordAfterSave(plan));
    return kSaveDone;
}
