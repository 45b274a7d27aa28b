// Signature fields of the document's interactive form.
#include <cstdlib>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "implementation/document.h"
#include "core/text_encoding.h"
#include "implementation/signature_later_updates.h"

using namespace pdsdk;

namespace {

// Nesting deeper than this is no real form's; the walk stops there.
constexpr int kMaxFieldDepth = 32;

// Terminal fields of the form whose inherited field type is Sig, in the form's order. Each
// field object is visited once, so kids that list a field again (or the field itself) add
// nothing. MuPDF error discipline: may throw.
void CollectSignatureFields(fz_context* ctx, pdf_obj* fields, int depth, std::unordered_set<int>& visited,
                            std::vector<pdf_obj*>& out) {
    if (depth > kMaxFieldDepth)
        return;
    const int n = pdf_array_len(ctx, fields);
    for (int i = 0; i < n; ++i) {
        pdf_obj* field = pdf_array_get(ctx, fields, i);
        const int number = pdf_to_num(ctx, field);
        // Only indirect objects have a number above 0. A direct dictionary is not recorded, and
        // the depth limit is what bounds its nesting.
        if (!pdf_is_dict(ctx, field) || (number > 0 && !visited.insert(number).second))
            continue;
        pdf_obj* kids = pdf_dict_get(ctx, field, PDF_NAME(Kids));
        // A kid with a T is a field in its own right; kids without one are just widgets of this
        // field. One named kid is enough to make the field a branch, which is walked but not
        // listed.
        bool hasFieldKids = false;
        for (int k = 0; k < pdf_array_len(ctx, kids) && !hasFieldKids; ++k)
            hasFieldKids = pdf_dict_get(ctx, pdf_array_get(ctx, kids, k), PDF_NAME(T)) != nullptr;
        if (hasFieldKids) {
            CollectSignatureFields(ctx, kids, depth + 1, visited, out);
            continue;
        }
        if (pdf_name_eq(ctx, pdf_dict_get_inheritable(ctx, field, PDF_NAME(FT)), PDF_NAME(Sig)))
            out.push_back(field);
    }
}

// The document's signature fields, found in one walk; none when the form cannot be read.
std::vector<pdf_obj*> SignatureFieldsOf(fz_context* ctx, pdf_document* doc) {
    // Both containers are declared outside the TryMu body, because a MuPDF throw is a longjmp and
    // would skip their destructors. The pointers stored are borrowed from the PDF.
    std::vector<pdf_obj*> fields;
    std::unordered_set<int> visited;
    // A walk that throws halfway gives an empty list, so an index is never taken from a partial
    // one.
    if (!doc || !TryMu(ctx, [&] {
            pdf_obj* formFields = pdf_dict_getp(ctx, pdf_trailer(ctx, doc), "Root/AcroForm/Fields");
            CollectSignatureFields(ctx, formFields, 0, visited, fields);
        }))
        fields.clear();
    return fields;
}

std::u16string TextOf(fz_context* ctx, pdf_obj* obj) {
    const char* text = nullptr;
    TryMu(ctx, [&] { text = pdf_to_text_string(ctx, obj); });
    return Utf8ToUtf16(text ? text : "");
}

// Builds the name from the field up to the root, putting each ancestor in front: a field "sign"
// under "page1" under "form" goes "sign", "page1.sign", "form.page1.sign". Levels without a T add
// nothing. The bound of 32 levels ends a Parent chain that loops.
std::u16string FullName(fz_context* ctx, pdf_obj* field) {
    std::u16string name;
    for (int depth = 0; field && depth < 32; ++depth) {
        pdf_obj* partial = nullptr;
        pdf_obj* parent = nullptr;
        TryMu(ctx, [&] {
            partial = pdf_dict_get(ctx, field, PDF_NAME(T));
            parent = pdf_dict_get(ctx, field, PDF_NAME(Parent));
        });
        if (partial) {
            const std::u16string part = TextOf(ctx, partial);
            name = name.empty() ? part : part + u"." + name;
        }
        field = parent;
    }
    return name;
}

// Bytes of a hex string in the file per decoded byte, and its two delimiters.
constexpr int64_t kHexDigitsPerByte = 2;
constexpr int64_t kHexDelimiters = 2;

// How the signature value's /ByteRange covers the file: from 0, leaving out exactly the
// /Contents string, ending inside the file; then whether anything follows its end, and what
// the updates that follow change (into laterChanges).
PDSDK_SignatureCoverage CoverageOf(fz_context* ctx, pdf_document* doc, pdf_obj* value, int32_t* laterChanges) {
    // Stays unknown when there is no file, when ByteRange does not have four entries, or when a
    // step before the range check throws.
    PDSDK_SignatureCoverage coverage = kCoverageUnknown;
    TryMu(ctx, [&] {
        pdf_obj* byteRange = pdf_dict_get(ctx, value, PDF_NAME(ByteRange));
        if (!doc->file || pdf_array_len(ctx, byteRange) != 4)
            return;
        int64_t range[4];
        for (int i = 0; i < 4; ++i)
            range[i] = pdf_to_int64(ctx, pdf_array_get(ctx, byteRange, i));
        const int64_t contentsLength = pdf_to_str_len(ctx, pdf_dict_get(ctx, value, PDF_NAME(Contents)));
        fz_seek(ctx, doc->file, 0, SEEK_END);
        const int64_t fileLength = fz_tell(ctx, doc->file);
        // From here on an early return or a throw reports a bad range, until the checks have
        // passed.
        coverage = kCoverageBadRange;
        // A 4096-byte signature fills 4096 * 2 + 2 = 8194 bytes of the file, so after a first part
        // of 1000 bytes the second must start at 9194. A second part of length 0 passes.
        if (range[0] != 0 || range[1] <= 0 || range[3] < 0 ||
            range[2] != range[1] + kHexDigitsPerByte * contentsLength + kHexDelimiters ||
            range[2] + range[3] > fileLength)
            return;
        // The gap must begin and end with the string's own delimiters: in that example '<' at
        // offset 1000 and '>' at 9193. Both start as 0, so a read that yields no byte fails the
        // test.
        unsigned char open = 0, close = 0;
        fz_seek(ctx, doc->file, range[1], SEEK_SET);
        fz_read(ctx, doc->file, &open, 1);
        fz_seek(ctx, doc->file, range[2] - 1, SEEK_SET);
        fz_read(ctx, doc->file, &close, 1);
        if (open != '<' || close != '>')
            return;
        if (range[2] + range[3] == fileLength) {
            coverage = kCoverageWholeFile;
            return;
        }
        // Until the updates are read, whatever follows counts as a change.
        coverage = kCoverageChangedAfterSigning;
        *laterChanges = kLaterChangeOther;
        *laterChanges = LaterUpdateChanges(ctx, doc, range[2] + range[3]);
        // A bit outside these two means a change beyond form filling and signing. A result of 0
        // also counts as form fill only.
        constexpr int32_t kFormFillOnly = kLaterChangeFormFields | kLaterChangeSignatures;
        if ((*laterChanges & ~kFormFillOnly) == 0)
            coverage = kCoverageLaterFormFillOnly;
    });
    return coverage;
}

// The changes a certifying signature permits: the /P of the DocMDP transform among its
// references (2 when it gives none); none for a signature that certifies nothing.
int8_t CertificationOf(fz_context* ctx, pdf_obj* value) {
    int8_t permission = kCertificationNone;
    TryMu(ctx, [&] {
        pdf_obj* references = pdf_dict_get(ctx, value, PDF_NAME(Reference));
        for (int i = 0; i < pdf_array_len(ctx, references); ++i) {
            pdf_obj* reference = pdf_array_get(ctx, references, i);
            // References with another transform are passed over, and the first DocMDP one decides.
            if (!pdf_name_eq(ctx, pdf_dict_get(ctx, reference, PDF_NAME(TransformMethod)), PDF_NAME(DocMDP)))
                continue;
            pdf_obj* p = pdf_dict_get(ctx, pdf_dict_get(ctx, reference, PDF_NAME(TransformParams)), PDF_NAME(P));
            // A P of 3 stays 3, a missing or non-integer P gives 2, and a P of 7 becomes 1.
            const int level = pdf_is_int(ctx, p) ? pdf_to_int(ctx, p) : kCertificationFormFill;
            // A level outside 1 to 3 permits no more than the strictest.
            permission =
                static_cast<int8_t>(level >= kCertificationNoChanges && level <= kCertificationAnnotateAndFormFill
                                        ? level
                                        : kCertificationNoChanges);
            return;
        }
    });
    return permission;
}

}  // namespace

// Walks the form again on each call, so an index refers to the form as it is now. The object is
// borrowed from the PDF; an index out of range gives null, as does having no PDF.
pdf_obj* DocumentImpl::SignatureField(int index) {
    const std::vector<pdf_obj*> fields = SignatureFieldsOf(Ctx(), pdf_.get());
    return index >= 0 && index < static_cast<int>(fields.size()) ? fields[index] : nullptr;
}

int DocumentImpl::CountSignatureFields() { return static_cast<int>(SignatureFieldsOf(Ctx(), pdf_.get()).size()); }

// Returns 0 when the field holds a signature dictionary, else 1. Once info is known not to be null
// it is reset, so a return of 1 for a missing or unsigned field still leaves it defined.
int DocumentImpl::GetSignatureInfo(int index, PDSDK_SignatureInfo* info) {
    if (!info)
        return 1;
    std::memset(info, 0, sizeof *info);
    // Zero would mean the first page, so having no page needs -1.
    info->SignaturePageIndex = -1;
    info->SignatureContentsState = -1;
    pdf_obj* field = SignatureField(index);
    if (!field)
        return 1;
    fz_context* ctx = Ctx();
    pdf_obj* value = nullptr;
    TryMu(ctx, [&] {
        value = pdf_dict_get(ctx, field, PDF_NAME(V));
        if (!pdf_is_dict(ctx, value))
            value = nullptr;
    });
    if (!value)
        return 1;

    // A throw midway leaves the later values at these defaults, and the copies below then store
    // empty texts.
    pdf_obj *name = nullptr, *time = nullptr, *reason = nullptr, *location = nullptr;
    const char* subFilter = "";
    bool hasContents = false;
    pdf_obj* widgetPage = nullptr;
    TryMu(ctx, [&] {
        name = pdf_dict_get(ctx, value, PDF_NAME(Name));
        time = pdf_dict_get(ctx, value, PDF_NAME(M));
        reason = pdf_dict_get(ctx, value, PDF_NAME(Reason));
        location = pdf_dict_get(ctx, value, PDF_NAME(Location));
        subFilter = pdf_to_name(ctx, pdf_dict_get(ctx, value, PDF_NAME(SubFilter)));
        pdf_obj* contents = pdf_dict_get(ctx, value, PDF_NAME(Contents));
        // Tells that the parts of a signature are present, a non-empty Contents string and a
        // ByteRange array, not that it verifies.
        hasContents = pdf_is_string(ctx, contents) && pdf_to_str_len(ctx, contents) > 0 &&
                      pdf_is_array(ctx, pdf_dict_get(ctx, value, PDF_NAME(ByteRange)));
        // The field is its own widget when it has no kids.
        pdf_obj* kids = pdf_dict_get(ctx, field, PDF_NAME(Kids));
        pdf_obj* widget = pdf_array_len(ctx, kids) > 0 ? pdf_array_get(ctx, kids, 0) : field;
        widgetPage = pdf_dict_get(ctx, widget, PDF_NAME(P));
    });
    CopyTerminated(TextOf(ctx, name), info->SignatureName, 256);
    CopyTerminated(TextOf(ctx, time), info->SigningTime, 64);
    CopyTerminated(TextOf(ctx, reason), info->SignatureReason, 256);
    CopyTerminated(TextOf(ctx, location), info->SignatureLocation, 256);
    CopyTerminated(Utf8ToUtf16(subFilter), info->SignatureSubFilter, 64);
    CopyTerminated(FullName(ctx, field), info->SignatureFieldName, 128);
    info->SignatureContentsState = hasContents ? 1 : -1;
    // Coverage is judged on the bytes of the file, so it is skipped unless parsed_ is set;
    // SignatureCoverage and SignatureLaterChanges then keep the zero from the reset.
    if (hasContents && parsed_)
        info->SignatureCoverage = CoverageOf(ctx, pdf_.get(), value, &info->SignatureLaterChanges);
    info->SignatureCertification = CertificationOf(ctx, value);
    if (widgetPage) {
        int page = -1;
        TryMu(ctx, [&] { page = pdf_lookup_page_number(ctx, pdf_.get(), widgetPage); });
        info->SignaturePageIndex = page;
    }
    return 0;
}

// Copies out the signed bytes and the decoded signature string. On success both buffers belong to
// the caller, to be released with FreeSignatureContents; on a failure after the argument check the
// outputs are null and 0.
int DocumentImpl::GetSignatureContents(int index, uint8_t** signedBytes, uint32_t* signedLength, uint8_t** contents,
                                       uint32_t* contentsLength) {
    if (!signedBytes || !signedLength || !contents || !contentsLength)
        return 1;
    *signedBytes = nullptr;
    *contents = nullptr;
    *signedLength = 0;
    *contentsLength = 0;
    pdf_obj* field = SignatureField(index);
    // The order matters: a field implies a PDF, since SignatureField finds none without one, so
    // pdf_ can be followed in the last test.
    if (!field || !parsed_ || !pdf_->file)
        return 1;
    fz_context* ctx = Ctx();
    int64_t range[4] = {0, 0, 0, 0};
    bool validRange = false;
    const char* contentBytes = nullptr;
    size_t contentSize = 0;
    TryMu(ctx, [&] {
        pdf_obj* value = pdf_dict_get(ctx, field, PDF_NAME(V));
        pdf_obj* byteRange = pdf_dict_get(ctx, value, PDF_NAME(ByteRange));
        if (!pdf_is_array(ctx, byteRange) || pdf_array_len(ctx, byteRange) != 4)
            return;
        for (int i = 0; i < 4; ++i) {
            pdf_obj* n = pdf_array_get(ctx, byteRange, i);
            if (!pdf_is_number(ctx, n))
                return;
            range[i] = pdf_to_int64(ctx, n);
        }
        pdf_obj* c = pdf_dict_get(ctx, value, PDF_NAME(Contents));
        contentBytes = pdf_to_str_buf(ctx, c);
        contentSize = pdf_to_str_len(ctx, c);
        // Set last, so an early return or a throw above leaves it false.
        validRange = true;
    });
    if (!validRange)
        return 1;
    // A range that reaches outside the file is damaged or hostile: never read past the end.
    fz_stream* file = pdf_->file;
    int64_t fileLength = 0;
    if (!TryMu(ctx, [&] {
            fz_seek(ctx, file, 0, SEEK_END);
            fileLength = fz_tell(ctx, file);
        }))
        return 1;
    // Tested before the sums, where a negative length could hide: 500 + -100 is 400 and would seem
    // to fit.
    for (int i = 0; i < 4; ++i)
        if (range[i] < 0)
            return 1;
    if (range[0] + range[1] > fileLength || range[2] + range[3] > fileLength)
        return 1;
    const int64_t total = range[1] + range[3];
    if (total == 0 || total > UINT32_MAX)
        return 1;

    // malloc pairs with the free in FreeSignatureContents. The extra byte holds a closing zero,
    // not counted in contentsLength, and keeps the request above zero when Contents is empty.
    auto* signedBuffer = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(total)));
    auto* contentBuffer = static_cast<uint8_t*>(std::malloc(contentSize + 1));
    if (!signedBuffer || !contentBuffer) {
        std::free(signedBuffer);
        std::free(contentBuffer);
        return 1;
    }
    size_t read1 = 0, read2 = 0;
    const bool ok = TryMu(ctx, [&] {
        fz_seek(ctx, file, range[0], SEEK_SET);
        read1 = fz_read(ctx, file, signedBuffer, static_cast<size_t>(range[1]));
        fz_seek(ctx, file, range[2], SEEK_SET);
        // The second part goes right behind the first, closing the gap: ranges 0, 1000, 9194, 500
        // give 1500 bytes, with file offset 9194 landing at 1000.
        read2 = fz_read(ctx, file, signedBuffer + range[1], static_cast<size_t>(range[3]));
    });
    // fz_read can return fewer bytes than asked without throwing, so the lengths are compared as
    // well.
    if (!ok || read1 != static_cast<size_t>(range[1]) || read2 != static_cast<size_t>(range[3])) {
        std::free(signedBuffer);
        std::free(contentBuffer);
        return 1;
    }
    if (contentSize)
        std::memcpy(contentBuffer, contentBytes, contentSize);
    contentBuffer[contentSize] = 0;
    *signedBytes = signedBuffer;
    *signedLength = static_cast<uint32_t>(total);
    *contents = contentBuffer;
    *contentsLength = static_cast<uint32_t>(contentSize);
    return 0;
}

void DocumentImpl::FreeSignatureContents(uint8_t* signedBytes, uint8_t* contents) {
    std::free(signedBytes);
    std::free(contents);
}
