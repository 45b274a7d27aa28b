/*
 * Carries an image object through XML and back. Writing renders the image to RGBA, splits it into
 * a colour JPEG and, if needed, an alpha JPEG, stores them in the engine's folder and records
 * their paths. Reading takes the paths back, lets through only JPEG files of that folder, embeds
 * their bytes in the document, joins the mask to the image and builds a page object around it.
 */
#include "implementation/xml/image_object_xml.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "pdf-extensions/jpeg_provider.h"
#include "core/mupdf_guard.h"
#include "core/objects/image_object.h"
#include "core/text_encoding.h"
#include "implementation/xml/engine_temp_folder.h"
#include "implementation/xml/xml_element.h"

namespace pdsdk {
namespace {

constexpr char kTag[] = "ImageObject";
constexpr int kTypeValue = 34944;
constexpr int kJpegQuality = 100;
constexpr char kMaskSuffix[] = ".alpha";

// Drops alpha and swaps red and blue for the encoder: the RGBA pixel 10, 20, 30, 255 becomes 30,
// 20, 10. The loop runs by the size of rgba while bgr is sized from width and height, so rgba must
// hold exactly four bytes per pixel. Nothing is returned when encoding fails or yields no bytes.
std::optional<std::vector<uint8_t>> EncodeColours(const RgbaPixels& pixels) {
    std::vector<uint8_t> bgr(static_cast<size_t>(pixels.width) * pixels.height * 3);
    for (size_t i = 0, j = 0; i < pixels.rgba.size(); i += 4, j += 3) {
        bgr[j] = pixels.rgba[i + 2];
        bgr[j + 1] = pixels.rgba[i + 1];
        bgr[j + 2] = pixels.rgba[i];
    }
    FX_JpegSource source;
    source.pixels = bgr.data();
    source.width = pixels.width;
    source.height = pixels.height;
    // Rows are packed without padding: a width of 5 gives 15 bytes.
    source.pitch = pixels.width * 3;
    source.bitsPerPixel = 24;
    std::vector<uint8_t> jpeg;
    if (!EngineJpegProvider()->Encode(source, &jpeg, kJpegQuality, nullptr, 0) || jpeg.empty())
        return std::nullopt;
    return jpeg;
}

std::optional<std::vector<uint8_t>> EncodeAlpha(const RgbaPixels& pixels) {
    std::vector<uint8_t> alpha(static_cast<size_t>(pixels.width) * pixels.height);
    // The alpha of pixel i is at i * 4 + 3, so pixel 2 is read from byte 11.
    for (size_t i = 0; i < alpha.size(); ++i)
        alpha[i] = pixels.rgba[i * 4 + 3];
    FX_JpegSource source;
    source.pixels = alpha.data();
    source.width = pixels.width;
    source.height = pixels.height;
    source.pitch = pixels.width;
    source.bitsPerPixel = 8;
    std::vector<uint8_t> jpeg;
    if (!EngineJpegProvider()->Encode(source, &jpeg, kJpegQuality, nullptr, 0) || jpeg.empty())
        return std::nullopt;
    return jpeg;
}

// Writes the whole file beside its target and renames it into place, so that a failed write
// leaves nothing half-written under the name.
bool WriteFileAtomically(const std::filesystem::path& path, const std::vector<uint8_t>& data) {
    // The temporary name lies in the same folder, because a rename replaces its target in one step
    // only within one file system.
    std::filesystem::path temporary = path;
    temporary += ".part";
    // O_TRUNC clears what an earlier write left under this name, O_NOFOLLOW makes the open fail on
    // a link, and a newly made file is open to this user alone.
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    size_t written = 0;
    while (written < data.size()) {
        const ssize_t n = write(fd, data.data() + written, data.size() - written);
        // A short write continues at the next unwritten byte. Zero or an error ends the loop, and
        // the size test below then reports the failure.
        if (n <= 0)
            break;
        written += static_cast<size_t>(n);
    }
    // close comes first in the chain so that the descriptor is released whatever happened before,
    // and its own error counts. The rename runs only for a complete file.
    const bool ok = close(fd) == 0 && written == data.size() && std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok)
        std::remove(temporary.c_str());
    return ok;
}

// The file's bytes when it is a JPEG of the engine's folder; empty otherwise.
std::string ReadEngineJpeg(const std::filesystem::path& path) {
    if (!IsEngineTempFile(path))
        return {};
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The three bytes that begin a JPEG are required at offset 0. An unreadable or empty file
    // fails this test too, so callers need to check only for an empty string.
    return bytes.rfind("\xFF\xD8\xFF", 0) == 0 ? bytes : std::string();
}

// A stream of doc holding a JPEG as it is (DCTDecode), with the image loaded from it.
pdf_obj* AddJpegImage(fz_context* ctx, pdf_document* doc, const std::string& jpeg, fz_image** loaded) {
    pdf_obj* stream = nullptr;
    fz_image* image = nullptr;
    fz_buffer* buffer = nullptr;
    // The pointers are set outside the guarded block, so whatever was made before a throw can
    // still be dropped below.
    const bool ok = TryMu(ctx, [&] {
        buffer = fz_new_buffer_from_copied_data(ctx, reinterpret_cast<const unsigned char*>(jpeg.data()), jpeg.size());
        image = fz_new_image_from_buffer(ctx, buffer);
        stream = pdf_add_image(ctx, doc, image);
    });
    fz_drop_buffer(ctx, buffer);
    // On success both the stream object and the loaded image pass to the caller, who must release
    // them; on failure neither does.
    if (!ok) {
        fz_drop_image(ctx, image);
        pdf_drop_obj(ctx, stream);
        return nullptr;
    }
    *loaded = image;
    return stream;
}

// An empty maskPath means an image without transparency. A mask that is named but cannot be read
// fails the whole image, so a transparent picture is not pasted as an opaque one.
std::shared_ptr<PdfImage> ReadImage(pdf_document* doc, const std::string& colourPath, const std::string& maskPath) {
    const std::string colours = ReadEngineJpeg(colourPath);
    if (colours.empty())
        return nullptr;
    std::string alpha;
    if (!maskPath.empty()) {
        alpha = ReadEngineJpeg(maskPath);
        if (alpha.empty())
            return nullptr;
    }
    fz_context* ctx = Ctx();
    fz_image* image = nullptr;
    pdf_obj* stream = AddJpegImage(ctx, doc, colours, &image);
    if (!stream)
        return nullptr;
    const PdfObjPtr streamHolder(stream);
    if (!alpha.empty()) {
        fz_image* maskImage = nullptr;
        pdf_obj* mask = AddJpegImage(ctx, doc, alpha, &maskImage);
        const PdfObjPtr maskHolder(mask);
        // The dictionary entry ties the mask to the image in the document, while the loaded image
        // needs its own link, set below.
        const bool ok = mask && TryMu(ctx, [&] { pdf_dict_put(ctx, stream, PDF_NAME(SMask), mask); });
        if (!ok) {
            fz_drop_image(ctx, maskImage);
            fz_drop_image(ctx, image);
            return nullptr;
        }
        // The image as loaded from its stream would carry the soft mask; this one was made
        // from the JPEG alone, so it takes the mask over.
        image->mask = maskImage;
    }
    std::shared_ptr<PdfImage> result = PdfImage::FromStream(stream, image);
    // Gives up the reference AddJpegImage handed over; image must not be used after this.
    fz_drop_image(ctx, image);
    return result;
}

}  // namespace

// The matrix is set before any pixel work, so the early returns for an image that cannot be
// rendered or encoded still give a usable element. Failures after that release the element and
// return null.
IPDF_XmlElement* WriteImageObjectXml(const PdfImage& image, const fz_matrix& pageMatrix, const ImageLook& look,
                                     const std::string& fileName) {
    XmlElement* element = XmlElement::Own(std::make_unique<xml::Element>(xml::QualifiedName{{}, kTag}));
    element->SetAttributeInteger("Type", kTypeValue);
    const float values[6] = {pageMatrix.a, pageMatrix.b, pageMatrix.c, pageMatrix.d, pageMatrix.e, pageMatrix.f};
    const char* names[6] = {"a", "b", "c", "d", "e", "f"};
    for (int i = 0; i < 6; ++i)
        element->SetAttributeFloat(names[i], values[i]);

    const std::optional<RgbaPixels> pixels = RenderImagePixels(image, look);
    const std::optional<std::vector<uint8_t>> colours = pixels ? EncodeColours(*pixels) : std::nullopt;
    if (!colours)
        return element;
    // An empty alpha has two meanings, an opaque image that needs no mask or an encoding that
    // failed; the test below tells them apart.
    const std::optional<std::vector<uint8_t>> alpha = pixels->IsOpaque() ? std::nullopt : EncodeAlpha(*pixels);
    if (!pixels->IsOpaque() && !alpha)
        return element;

    const std::optional<std::filesystem::path> folder = EngineTempFolder();
    // Only the last part of the caller's name is kept, so "a/../b/pic.jpg" becomes "pic.jpg" and
    // cannot lead out of the folder. A name ending in a slash comes out empty, and "." or ".."
    // would name a folder; these are refused.
    const std::filesystem::path name = std::filesystem::path(fileName).filename();
    if (!folder || name.empty() || name == "." || name == "..") {
        element->Release();
        return nullptr;
    }
    const std::filesystem::path colourPath = *folder / name;
    std::filesystem::path maskPath = colourPath;
    // "pic.jpg" gets the mask file "pic.jpg.alpha".
    maskPath += kMaskSuffix;
    if (!WriteFileAtomically(colourPath, *colours) || (alpha && !WriteFileAtomically(maskPath, *alpha))) {
        element->Release();
        return nullptr;
    }
    // The paths are recorded only after the files are in place, so a returned element does not
    // point at a file that failed to be written.
    element->SetAttributeW("ImgData", Utf8ToUtf16(colourPath.string()).c_str());
    if (alpha)
        element->SetAttributeW("ImgMask", Utf8ToUtf16(maskPath.string()).c_str());
    return element;
}

std::unique_ptr<PageImageObject> ReadImageObjectXml(IPDF_XmlElement* element, pdf_document* doc, float x, float y) {
    // The cast is unchecked, so element must be null or an XmlElement. The tag alone decides
    // whether it is accepted; the Type attribute is not compared.
    auto* handle = static_cast<XmlElement*>(element);
    if (!handle || !handle->Element() || !doc || handle->Element()->Tag().local != kTag)
        return nullptr;
    const std::string colourPath = Utf16ToUtf8(handle->GetAttribute("ImgData"));
    if (colourPath.empty())
        return nullptr;
    const std::string maskPath = Utf16ToUtf8(handle->GetAttribute("ImgMask"));
    std::shared_ptr<PdfImage> image = ReadImage(doc, colourPath, maskPath);
    if (!image)
        return nullptr;
    auto object = std::make_unique<PageImageObject>();
    // The element carries no graphics state, so the object starts from default data.
    object->States().graphState = SharedGraphState::Make(GraphStateData{});
    object->States().generalState = SharedGeneralState::Make(GeneralStateData{});
    object->States().colorState = SharedColorState::Make(ColorStateData{});
    object->SetImage(std::move(image));
    // Only a to d come from the element. The written e and f are passed over for the caller's
    // position: a = 50, d = 40 with x = 100, y = 200 gives (50, 0, 0, 40, 100, 200).
    object->SetMatrix(fz_make_matrix(handle->GetAttributeFloat("a"), handle->GetAttributeFloat("b"),
                                     handle->GetAttributeFloat("c"), handle->GetAttributeFloat("d"), x, y));
    return object;
}

}  // namespace pdsdk
