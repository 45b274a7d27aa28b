/*
 * Turns a completely written file into a signed one by editing its bytes in place. ObjectOffset
 * finds the signature dictionary through MuPDF's cross-reference table, FindPlaceholders locates
 * and checks both slots inside it, and PatchSignature fills them. The byte range has to be in
 * place before the callback runs, because it is itself among the signed bytes. The contentsLength
 * passed must be the one the file was written with, since it fixes the size of the slot.
 */
#include "document-tools/signature_patch.h"

#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "IPDF_Signer.h"
#include "core/mupdf_guard.h"
#include "document-tools/signature_placeholders.h"

namespace pdsdk {

namespace {

// The signature buffer is released with std::free, so the callback has to allocate it with malloc.
struct FreeDeleter {
    void operator()(uint8_t* p) const { std::free(p); }
};

// The offset just after key and the white space that follows it, searched from `from` up
// to `end`; npos when the key is not there.
size_t ValueAfterKey(std::string_view file, std::string_view key, size_t from, size_t end) {
    // Cutting the view at end keeps a key of a later object from matching; the offset found still
    // counts from the start of the file.
    const size_t at = file.substr(0, end).find(key, from);
    if (at == std::string_view::npos)
        return at;
    size_t value = at + key.size();
    while (value < end && std::isspace(static_cast<unsigned char>(file[value])))
        ++value;
    return value;
}

// Whether the name at offset is exactly the expected one: "/" and its characters, then a
// delimiter.
bool NameAt(std::string_view file, size_t offset, std::string_view name) {
    // For npos this sum wraps around, which is defined for size_t; the npos test comes before file
    // is indexed.
    const size_t after = offset + 1 + name.size();
    if (offset == std::string_view::npos || after >= file.size() || file[offset] != '/')
        return false;
    if (file.substr(offset + 1, name.size()) != name)
        return false;
    const char next = file[after];
    return std::isspace(static_cast<unsigned char>(next)) || next == '/' || next == '>' || next == '[' || next == '(' ||
           next == '<';
}

}  // namespace

std::string ByteRangeArray(uint64_t contentsStart, uint64_t contentsEnd, uint64_t fileSize) {
    std::string text = "[0";
    // The last number is the length of the tail, not an offset: 1000, 9194 and 20000 give "[0 1000
    // 9194 10806]".
    for (const uint64_t number : {contentsStart, contentsEnd, fileSize - contentsEnd}) {
        // The largest uint64_t has 20 digits, so to_chars cannot run out of room.
        char digits[24];
        const auto result = std::to_chars(digits, digits + sizeof digits, number);
        text += ' ';
        text.append(digits, result.ptr);
    }
    return text + "]";
}

std::optional<size_t> ObjectOffset(const std::string& file, int number) {
    fz_context* ctx = Ctx();
    // Both start as null and are dropped outside the guard, so they are released whichever call
    // threw; MuPDF's drop functions accept null.
    fz_stream* stream = nullptr;
    pdf_document* doc = nullptr;
    int64_t offset = -1;
    TryMu(ctx, [&] {
        stream = fz_open_memory(ctx, reinterpret_cast<const unsigned char*>(file.data()), file.size());
        doc = pdf_open_document_with_stream(ctx, stream);
        if (number <= 0 || number >= pdf_xref_len(ctx, doc))
            return;
        const pdf_xref_entry* entry = pdf_get_xref_entry(ctx, doc, number);
        // Only an 'n' entry holds a byte offset. For an object kept in an object stream, ofs is
        // the number of that stream instead.
        if (entry && entry->type == 'n')
            offset = entry->ofs;
    });
    pdf_drop_document(ctx, doc);
    fz_drop_stream(ctx, stream);
    if (offset < 0 || static_cast<uint64_t>(offset) >= file.size())
        return std::nullopt;
    return static_cast<size_t>(offset);
}

std::optional<SignatureSlots> FindPlaceholders(std::string_view file, size_t objectOffset, int contentsLength) {
    if (objectOffset >= file.size() || contentsLength <= 0)
        return std::nullopt;
    const size_t objectEnd = file.find("endobj", objectOffset);
    const size_t end = objectEnd == std::string_view::npos ? file.size() : objectEnd;
    SignatureSlots slots;
    slots.contents = ValueAfterKey(file, "/Contents", objectOffset, end);
    slots.byteRange = ValueAfterKey(file, "/ByteRange", objectOffset, end);
    if (!NameAt(file, slots.contents, ContentsPlaceholder(contentsLength)) ||
        !NameAt(file, slots.byteRange, kByteRangePlaceholder))
        return std::nullopt;
    return slots;
}

bool PatchSignature(std::string& file, const SignatureSlots& slots, int contentsLength, IPDF_SignCallback* callback) {
    if (!callback)
        return false;
    const size_t contentsStart = slots.contents;
    // The 2 stands for "<" and ">". With 4 digits, "<0000>" takes the same six bytes as the name
    // "/00000".
    const size_t contentsEnd = contentsStart + static_cast<size_t>(contentsLength) + 2;
    const std::string byteRange = ByteRangeArray(contentsStart, contentsEnd, file.size());
    // The letter that ends the placeholder must stay after the numbers: it marks how far
    // the spaces go.
    if (contentsEnd > file.size() || byteRange.size() >= 1 + kByteRangePlaceholder.size())
        return false;
    file[contentsStart] = '<';
    file[contentsEnd - 1] = '>';
    file.replace(slots.byteRange, byteRange.size(), byteRange);
    for (size_t i = slots.byteRange + byteRange.size(); i <= slots.byteRange + kByteRangePlaceholder.size(); ++i)
        file[i] = ' ';

    // Leaves out the whole slot, angle brackets included, so that the bytes match the two spans
    // named by the byte range.
    std::string signedBytes = file.substr(0, contentsStart);
    signedBytes.append(file, contentsEnd, std::string::npos);
    // The callback takes the length as an int.
    if (signedBytes.size() > static_cast<size_t>(INT32_MAX))
        return false;
    uint8_t* signature = nullptr;
    int signatureLength = 0;
    const int status = callback->Sign(kSignDigestSha256, reinterpret_cast<const uint8_t*>(signedBytes.data()),
                                      static_cast<int>(signedBytes.size()), &signature, &signatureLength, 1);
    if (status != 0 || !signature || signatureLength <= 0)
        return false;
    const std::unique_ptr<uint8_t, FreeDeleter> taken(signature);
    // Doubled in 64 bits, since twice a large int would overflow.
    if (2 * static_cast<int64_t>(signatureLength) > contentsLength)
        return false;
    static constexpr char kHexDigits[] = "0123456789ABCDEF";
    // High half first, so 0xA7 becomes "A7". A signature shorter than the room leaves the
    // placeholder's zeros standing after it as padding.
    for (int i = 0; i < signatureLength; ++i) {
        file[contentsStart + 1 + 2 * static_cast<size_t>(i)] = kHexDigits[signature[i] >> 4];
        file[contentsStart + 2 + 2 * static_cast<size_t>(i)] = kHexDigits[signature[i] & 15];
    }
    return true;
}

}  // namespace pdsdk
