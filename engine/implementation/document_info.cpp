// The document's Info texts, with their XMP counterparts.
#include <strings.h>

#include "implementation/document.h"
#include "implementation/xmp_metadata.h"
#include "core/stream_load.h"

using namespace pdsdk;

namespace {

// Reads a text by weighing the trailer's Info dictionary against the catalog's XMP stream, and
// writes to Info alone. The getters and setters pass an InfoKey that indexes both this table and
// infoCache_, so the order here must match the enumerators. A getter returns a pointer into
// infoCache_, which holds until the same key is read again.
constexpr const char* kInfoKeys[] = {"Title", "Author", "Creator", "CreationDate", "ModDate", "Subject", "Producer"};

// The XMP property an Info key reads when the XMP has a MetadataDate.
const char* MappedXmpKey(const char* key) {
    if (strcasecmp(key, "CreationDate") == 0)
        return "CreateDate";
    if (strcasecmp(key, "ModDate") == 0)
        return "MetadataDate";
    return key;
}

std::string ReadStreamText(fz_context* ctx, pdf_obj* stream) {
    fz_buffer* buffer = nullptr;
    if (!TryMu(ctx, [&] { buffer = LoadStream(ctx, stream, StreamData::kDecoded); }) || !buffer)
        return {};
    FzBufferPtr holder(buffer);
    unsigned char* data = nullptr;
    const size_t size = fz_buffer_storage(ctx, buffer, &data);
    return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace

const char* DocumentImpl::ReadInfoText(InfoKey key) {
    if (!pdf_)
        return infoCache_[key].c_str();
    fz_context* ctx = Ctx();
    const char* name = kInfoKeys[key];
    pdf_obj* info = nullptr;
    pdf_obj* metadata = nullptr;
    // Both pointers are borrowed from the PDF. Each becomes null when its entry is missing or of
    // the wrong type, and the choice of source below turns on that.
    TryMu(ctx, [&] {
        info = pdf_dict_get(ctx, pdf_trailer(ctx, pdf_.get()), PDF_NAME(Info));
        if (!pdf_is_dict(ctx, info))
            info = nullptr;
        metadata =
            pdf_dict_get(ctx, pdf_dict_get(ctx, pdf_trailer(ctx, pdf_.get()), PDF_NAME(Root)), PDF_NAME(Metadata));
        if (!pdf_is_stream(ctx, metadata))
            metadata = nullptr;
    });

    std::string infoText;
    if (info) {
        const char* text = nullptr;
        TryMu(ctx, [&] { text = pdf_to_text_string(ctx, pdf_dict_gets(ctx, info, name)); });
        if (text)
            infoText = text;
    }

    // With XMP but no Info, the XMP value stands. With both, a MetadataDate makes the XMP win and
    // Info fill its gaps; without one, Info wins and the XMP fills gaps under the unmapped key.
    // For a Title "A" in Info and "B" in the XMP, the result is "B" with a MetadataDate and "A"
    // without.
    std::string value;
    if (!metadata) {
        value = infoText;
    } else {
        const XmpMetadata xmp(ReadStreamText(ctx, metadata));
        if (!info) {
            value = xmp.Value(MappedXmpKey(name));
        } else if (!xmp.Value("MetadataDate").empty()) {
            value = xmp.Value(MappedXmpKey(name));
            if (value.empty())
                value = infoText;
        } else {
            value = infoText.empty() ? xmp.Value(name) : infoText;
        }
    }
    // Control characters become spaces, so a line feed between two words reads as one space. The
    // cast matters where char is signed: bytes of multi-byte UTF-8 characters would be negative
    // and be replaced too.
    for (char& c : value)
        if (static_cast<unsigned char>(c) < 32)
            c = ' ';
    infoCache_[key] = std::move(value);
    return infoCache_[key].c_str();
}

// A null value stores an empty string and leaves the key in place. infoCache_ is not touched here;
// the next read of the key refreshes it.
void DocumentImpl::WriteInfoText(InfoKey key, const char* value) {
    if (!pdf_)
        return;
    fz_context* ctx = Ctx();
    const char* name = kInfoKeys[key];
    const char* bytes = value ? value : "";
    TryMu(ctx, [&] {
        pdf_obj* info = pdf_dict_get(ctx, pdf_trailer(ctx, pdf_.get()), PDF_NAME(Info));
        if (!pdf_is_dict(ctx, info)) {
            // Adding an object can replace the trailer of a loaded file: look it up afterwards.
            info = pdf_add_new_dict(ctx, pdf_.get(), 8);
            // The trailer takes over this reference, and info stays usable because the trailer
            // keeps it alive.
            pdf_dict_put_drop(ctx, pdf_trailer(ctx, pdf_.get()), PDF_NAME(Info), info);
        }
        pdf_dict_puts_drop(ctx, info, name, pdf_new_string(ctx, bytes, strlen(bytes)));
    });
}

const char* DocumentImpl::GetTitle() { return ReadInfoText(kTitle); }
const char* DocumentImpl::GetAuthor() { return ReadInfoText(kAuthor); }
const char* DocumentImpl::GetCreator() { return ReadInfoText(kCreator); }
const char* DocumentImpl::GetCreationDate() { return ReadInfoText(kCreationDate); }
const char* DocumentImpl::GetModDate() { return ReadInfoText(kModDate); }
const char* DocumentImpl::GetSubject() { return ReadInfoText(kSubject); }
const char* DocumentImpl::GetProducer() { return ReadInfoText(kProducer); }

void DocumentImpl::SetTitle(const char* value) { WriteInfoText(kTitle, value); }
void DocumentImpl::SetAuthor(const char* value) { WriteInfoText(kAuthor, value); }
void DocumentImpl::SetCreator(const char* value) { WriteInfoText(kCreator, value); }
void DocumentImpl::SetCreationDate(const char* value) { WriteInfoText(kCreationDate, value); }
void DocumentImpl::SetModDate(const char* value) { WriteInfoText(kModDate, value); }
void DocumentImpl::SetSubject(const char* value) { WriteInfoText(kSubject, value); }
