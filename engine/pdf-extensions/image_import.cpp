/*
 * Turns an image file into an image XObject of a document. The file is read whole and its first
 * bytes are checked against known signatures before MuPDF sees it, so the extension plays no part.
 * MuPDF then makes an image from the bytes and adds it to the document, and the stream and image
 * together become the PdfImage.
 */
#include "pdf-extensions/image_import.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <string_view>

#include "core/mupdf_guard.h"
#include "core/objects/image_object.h"

namespace pdsdk {

namespace {

// The signatures of the formats new image objects are made from.
bool IsImportableFormat(std::string_view head) {
    // Signatures with a zero byte need an explicit length, since a plain literal would end at that
    // byte.
    static constexpr std::string_view kSignatures[] = {
        std::string_view("\xFF\xD8\xFF", 3),       // JPEG
        std::string_view("\x89PNG\r\n\x1A\n", 8),  // PNG
        "BM",                                      // BMP
        "GIF87a",
        "GIF89a",  // GIF
        std::string_view("II*\0", 4),
        std::string_view("MM\0*", 4),  // TIFF
    };
    for (std::string_view signature : kSignatures)
        if (head.starts_with(signature))
            return true;
    return false;
}

std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened looks like an empty one, and the caller rejects both.
    if (!in)
        return std::string();
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

std::shared_ptr<PdfImage> ImportImageFile(pdf_document* doc, const std::string& utf8Path) {
    if (!doc)
        return nullptr;
    const std::string bytes = ReadWholeFile(utf8Path);
    if (bytes.empty() || !IsImportableFormat(bytes))
        return nullptr;

    fz_context* ctx = Ctx();
    fz_image* image = nullptr;
    pdf_obj* stream = nullptr;
    const bool ok = TryMu(ctx, [&] {
        fz_buffer* buffer =
            fz_new_buffer_from_copied_data(ctx, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
        // The inner block drops the buffer on success and failure alike; the image keeps its own
        // reference to what it needs.
        fz_try(ctx) {
            image = fz_new_image_from_buffer(ctx, buffer);
            stream = pdf_add_image(ctx, doc, image);
        }
        fz_always(ctx) { fz_drop_buffer(ctx, buffer); }
        fz_catch(ctx) { fz_rethrow(ctx); }
    });
    const PdfObjPtr streamHolder(stream);
    // If adding the image throws, image is already set while ok is false, so the result is null
    // and the image is still dropped below.
    std::shared_ptr<PdfImage> result = ok && stream ? PdfImage::FromStream(stream, image) : nullptr;
    if (image)
        fz_drop_image(ctx, image);
    return result;
}

}  // namespace pdsdk
