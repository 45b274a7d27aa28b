/*
 * Builds one document out of PDF and image inputs and records for each where its pages begin.
 * AddFile and AddFileUtf8 turn their arguments into UTF-16 strings and hand them to AppendInput,
 * which picks the PDF or image path by file extension. An entry joins entries_ only once its pages
 * are in document_, so a failed input leaves no outline item. MergeOutlines reads those entries,
 * so it belongs after the last append and before DetachDocument, which empties document_.
 */
#include "document-tools/combiner.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "core/mupdf_guard.h"
#include "core/text_encoding.h"
#include "document-tools/combined_outline.h"
#include "document-tools/image_input.h"

using namespace pdsdk;

namespace {

// The mode of MergeOutlines that asks for the outline; other modes leave the document be.
constexpr int kOutlinePerInput = 1;
// Any size works for a document that starts without pages.
constexpr float kEmptyDocumentSide = 612;

enum class InputKind { kUnsupported, kPdf, kJpeg, kOtherImage };

// By the text after the path's last '.', compared without regard to case.
InputKind KindOf(const std::u16string& path) {
    const std::string utf8 = Utf16ToUtf8(path);
    if (doctools::LowerExtension(utf8) == "pdf")
        return InputKind::kPdf;
    switch (doctools::ImageFileKindOf(utf8)) {
    case doctools::ImageFileKind::kJpeg: return InputKind::kJpeg;
    case doctools::ImageFileKind::kOther: return InputKind::kOtherImage;
    case doctools::ImageFileKind::kNone: break;
    }
    return InputKind::kUnsupported;
}

// An outline title for an input given none: its file name without extension.
std::u16string TitleOf(const std::u16string& path, const char16_t* title) {
    // A null title and an empty one both fall back to the file name: "scans/report.v2.pdf" gives
    // "report.v2", as only the last extension is cut.
    if (title && *title)
        return title;
    const std::filesystem::path file(Utf16ToUtf8(path));
    const std::string stem = file.stem().string();
    return Utf8ToUtf16(stem.empty() ? file.filename().string() : stem);
}

}  // namespace

// The values are stored unchecked; AppendInput refuses images while either is zero or negative.
// They apply to images appended afterwards, not to pages already made.
void CombinerImpl::SetImageResolution(int horizontalDpi, int verticalDpi) {
    horizontalDpi_ = horizontalDpi;
    verticalDpi_ = verticalDpi;
}

int CombinerImpl::AddFile(const char16_t* path, const char16_t* title, const char* password) {
    const std::u16string pathCopy = path ? path : u"";
    const std::u16string titleCopy = title ? title : u"";
    return AppendInput(pathCopy.c_str(), titleCopy.c_str(), password);
}

int CombinerImpl::AddFileUtf8(const char* path, const char* title, const char* password) {
    const std::u16string widePath = Utf8ToUtf16(path ? path : "");
    const std::u16string wideTitle = Utf8ToUtf16(title ? title : "");
    return AppendInput(widePath.c_str(), wideTitle.c_str(), password);
}

pdf_document* CombinerImpl::CombinedPdf() {
    if (!document_) {
        std::unique_ptr<IPDF_Document> made(host_.NewDocument());
        // document_ is set only after CreateNew succeeds, so a failure leaves it null and the next
        // input tries again.
        if (!made || !made->CreateNew(kEmptyDocumentSide, kEmptyDocumentSide, 0))
            return nullptr;
        document_ = std::move(made);
    }
    return host_.PdfOf(document_.get());
}

// Returns 0 on success and -1 for an unsupported type, a bad image resolution, a missing combined
// document or a failed image. A PDF that fails passes on the code from AppendPdf, so the caller
// can tell a password problem from others.
int CombinerImpl::AppendInput(const char16_t* path, const char16_t* title, const char* password) {
    const std::u16string widePath = path ? path : u"";
    const InputKind kind = KindOf(widePath);
    if (kind == InputKind::kUnsupported)
        return -1;
    const bool image = kind != InputKind::kPdf;
    // Checked before CombinedPdf, so a refused image does not bring an empty document into being.
    // PDFs ignore the resolution.
    if (image && (horizontalDpi_ <= 0 || verticalDpi_ <= 0))
        return -1;
    pdf_document* combined = CombinedPdf();
    if (!combined)
        return -1;
    // Must be read before the pages are added: with 3 pages present the count is 3, which is the
    // zero-based index of the input's first page.
    const int firstPage = document_->GetPageCount();
    if (image) {
        if (!doctools::AppendImagePage(combined, Utf16ToUtf8(widePath), horizontalDpi_, verticalDpi_))
            return -1;
        // The empty path makes the outline step skip reopening, so an image gets an item without
        // children.
        entries_.push_back(std::make_unique<CombineInputEntry>(firstPage, TitleOf(widePath, title), u"", nullptr));
        return 0;
    }
    const int result = AppendPdf(combined, widePath, password);
    if (result != kLoadSuccess)
        return result;
    // AppendPdf closes its source on return, so the path and password are kept for MergeOutlines
    // to open the file again.
    entries_.push_back(std::make_unique<CombineInputEntry>(firstPage, TitleOf(widePath, title), widePath, password));
    return 0;
}

int CombinerImpl::AppendPdf(pdf_document* combined, const std::u16string& path, const char* password) {
    const std::unique_ptr<IPDF_Document> source(host_.NewDocument());
    if (!source)
        return kLoadCannotOpen;
    int result = source->LoadFromFileW(path.c_str(), 0);
    // The password is tried only when the first load asks for one; an empty password counts as
    // none.
    if (result == kLoadPassword && password && *password) {
        source->SetPassword(password);
        result = source->LoadFromFileW(path.c_str(), 0);
    }
    if (result != kLoadSuccess)
        return result;
    pdf_document* from = host_.PdfOf(source.get());
    if (!from || !host_.AppendPagesWithFields(combined, from))
        return kLoadNotPdf;
    return kLoadSuccess;
}

// Returns 0 when there is no document, either because nothing was appended or because it was
// detached. Any mode other than kOutlinePerInput reports 1 and adds nothing.
int CombinerImpl::MergeOutlines(int mode) {
    pdf_document* combined = document_ ? host_.PdfOf(document_.get()) : nullptr;
    if (!combined)
        return 0;
    if (mode != kOutlinePerInput)
        return 1;
    return doctools::MergeOutlines(host_, combined, entries_) ? 1 : 0;
}
