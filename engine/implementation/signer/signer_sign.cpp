// Sign: the signature field goes into the document, the document is written to a new file
// beside the output (appended to the bytes of its own file when it has one), and that file
// is signed in place and renamed over the output. A failure on the way leaves the document
// and the output as they were.
#include <cmath>
#include <filesystem>
#include <optional>

#include "document-tools/signature_field.h"
#include "document-tools/signature_objects.h"
#include "document-tools/signature_patch.h"
#include "document-tools/signature_placeholders.h"
#include "document-tools/signing_rollback.h"
#include "core/text_encoding.h"
#include "implementation/writer/mupdf_pass.h"
#include "implementation/writer/replacement_file.h"
#include "implementation/writer/save_steps.h"
#include "implementation/writer/written_file_check.h"
#include "implementation/document.h"
#include "implementation/page.h"
#include "implementation/signer/signer.h"

using namespace pdsdk;

namespace {

struct SignRequest {
    int signatureNumber = 0;
    int contentsLength = 0;
    IPDF_SignCallback* callback = nullptr;
    std::string output;
};

// Whether the document has a file of its own to append an update to. A file repaired on
// opening has none that can be trusted: the whole document is written instead.
bool CanAppend(DocumentImpl& document) {
    pdf_document* doc = document.Pdf();
    fz_context* ctx = Ctx();
    bool can = false;
    TryMu(ctx, [&] { can = doc->file && pdf_can_be_saved_incrementally(ctx, doc); });
    return can && document.IsParsed();
}

bool ReadWhole(FILE* file, std::string& bytes) {
    if (std::fflush(file) != 0 || fseeko(file, 0, SEEK_END) != 0)
        return false;
    const off_t size = ftello(file);
    if (size <= 0 || fseeko(file, 0, SEEK_SET) != 0)
        return false;
    bytes.resize(static_cast<size_t>(size));
    return std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

bool WriteWhole(FILE* file, const std::string& bytes) {
    return fseeko(file, 0, SEEK_SET) == 0 && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() &&
           std::fflush(file) == 0;
}

// Writes the document to file: as an update appended to its own file when it can, else whole.
// MuPDF takes an update it has written for the end of the document's file from then on, and
// would chain the next update to it; this one went to another file (or nowhere, when the
// signing fails), so the document goes on chaining to its own file.
bool WriteDocument(DocumentImpl& document, FILE* file) {
    pdf_document* doc = document.Pdf();
    SaveSteps steps(nullptr, nullptr, false, 1);
    MuPdfPassOptions options;
    options.incremental = CanAppend(document);
    const int64_t ownCrossReference = doc->startxref;
    const bool written = WriteWithMuPdf(doc, file, options, steps) == pdfext::PassResult::kDone;
    doc->startxref = ownCrossReference;
    return written && ReadsWithPageTree(file, document.Password(), PageTreeCount(doc));
}

int WriteSigned(DocumentImpl& document, const SignRequest& request) {
    const std::unique_ptr<ReplacementFile> file = ReplacementFile::Create(request.output);
    if (!file || !WriteDocument(document, file->File()))
        return kSignWriteFailed;

    std::string bytes;
    if (!ReadWhole(file->File(), bytes))
        return kSignFailed;
    const std::optional<size_t> offset = ObjectOffset(bytes, request.signatureNumber);
    const std::optional<SignatureSlots> slots =
        offset ? FindPlaceholders(bytes, *offset, request.contentsLength) : std::nullopt;
    if (!slots || !PatchSignature(bytes, *slots, request.contentsLength, request.callback))
        return kSignFailed;
    if (!WriteWhole(file->File(), bytes) || !file->Commit())
        return kSignFailed;
    return kSignDone;
}

// The rectangle with its corners in order; empty (or NaN) sides stay so.
fz_rect Normalized(float left, float bottom, float right, float top) {
    return fz_make_rect(std::fmin(left, right), std::fmin(bottom, top), std::fmax(left, right), std::fmax(bottom, top));
}

// Brings every page of the document showing the signed page up to date with its "Annots".
void FollowAnnots(DocumentImpl& document, int pageNumber) {
    fz_context* ctx = Ctx();
    for (PageImpl* page : document.LivePages()) {
        int number = 0;
        TryMu(ctx, [&] { number = pdf_to_num(ctx, page->PageObj()); });
        if (number == pageNumber)
            page->AnnotsChanged();
    }
}

}  // namespace

int SignerImpl::Sign(IPDF_Page* page, float left, float bottom, float right, float top, const char16_t* outputPath) {
    if (!info_ || !info_->callback)
        return kSignNoInfoOrCallback;
    auto* target = dynamic_cast<PageImpl*>(page);
    if (!target)
        return kSignNoPage;
    DocumentImpl* document = target->Document();
    if (!document || !document->Pdf())
        return kSignNoDocument;
    // The appearance is scaled by the rectangle's sides: a rectangle without area has none.
    const fz_rect rect = Normalized(left, bottom, right, top);
    if (!(rect.x1 > rect.x0) || !(rect.y1 > rect.y0) || !std::isfinite(rect.x1 - rect.x0) ||
        !std::isfinite(rect.y1 - rect.y0))
        return kSignNoPage;
    if (!outputPath || !*outputPath)
        return kSignWriteFailed;

    SignRequest request;
    request.contentsLength = ContentsLength(info_->callback->GetSignatureSize(0, 0));
    if (request.contentsLength < 0)
        return kSignFailed;
    request.callback = info_->callback;
    request.output = Utf16ToUtf8(outputPath);
    std::error_code ec;
    const bool ownFile = !document->Path().empty() && std::filesystem::equivalent(document->Path(), request.output, ec);

    pdf_document* doc = document->PdfWithPagesChecked();
    pdf_obj* pageDict = target->PageObj();
    fz_context* ctx = Ctx();
    int pageNumber = 0;
    TryMu(ctx, [&] { pageNumber = pdf_to_num(ctx, pageDict); });
    int result = kSignWriteFailed;
    {
        const PdfObjPtr unsignedWidget = FindUnsignedSignatureWidget(pageDict, rect);
        SigningRollback rollback(doc, pageDict, unsignedWidget.get());
        request.signatureNumber = AddSignatureObjects(&document->ModelFonts(), doc, pageDict, rect,
                                                      unsignedWidget.get(), *info_, request.contentsLength);
        if (request.signatureNumber > 0)
            result = WriteSigned(*document, request);
        if (result != kSignDone) {
            rollback.Restore();
            return result;
        }
    }
    // MuPDF reads lazily from the file it opened, which the output has replaced.
    if (ownFile)
        document->ReloadFromFile(document->Password());
    FollowAnnots(*document, pageNumber);
    return kSignDone;
}
