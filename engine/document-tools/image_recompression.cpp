// The image pass: every image XObject the pages draw is decoded once, redrawn at the size
// its first drawing asks for and encoded again, colour and grey as JPEG and 1-bit as CCITT
// Group 4. Pages are parsed one at a time; image objects inside forms are not visited.
#include <algorithm>
#include <cmath>
#include <set>

#include "core/objects/font.h"
#include "core/objects/image_object.h"
#include "core/objects/pdf_page.h"
#include "document-tools/image_encoding.h"
#include "document-tools/object_table.h"
#include "document-tools/optimizer_passes.h"

using namespace pdsdk;

namespace doctools {

namespace {

struct PixelSize {
    int width;
    int height;
};

// The resolution the drawing gives the image: its pixels over the length in inches of the
// image's sides on the page, the larger of the two directions.
double EffectiveResolution(const fz_matrix& m, int width, int height) {
    const double sx = std::sqrt(static_cast<double>(m.a) * m.a + static_cast<double>(m.b) * m.b);
    const double sy = std::sqrt(static_cast<double>(m.c) * m.c + static_cast<double>(m.d) * m.d);
    const double horizontal = sx > 1e-6 ? width * 72.0 / sx : 0.0;
    const double vertical = sy > 1e-6 ? height * 72.0 / sy : 0.0;
    return std::max(horizontal, vertical);
}

// The size the image is redrawn at. Images are only ever made smaller: a target above the
// image's own resolution leaves its size.
PixelSize TargetSize(const PdfOptimizeOptions& options, int width, int height, double resolution) {
    if (options.targetDpi <= 0 || !(resolution > options.thresholdDpi))
        return {width, height};
    const double scale = std::min(1.0, options.targetDpi / resolution);
    return {std::max(1, static_cast<int>(width * scale)), std::max(1, static_cast<int>(height * scale))};
}

enum class Encoding { kNone, kJpeg, kFax };

// One-bit images are those of one grey or palette component per pixel, one bit each.
bool IsOneBit(fz_context* ctx, fz_image* image) {
    return image->bpc == 1 && image->n == 1 &&
           (fz_colorspace_is_gray(ctx, image->colorspace) || fz_colorspace_is_indexed(ctx, image->colorspace));
}

Encoding ChosenEncoding(fz_context* ctx, const PdfOptimizeOptions& options, fz_image* image) {
    if (IsOneBit(ctx, image))
        return options.monoImageMode == 2 || options.monoImageMode == 3 ? Encoding::kFax : Encoding::kNone;
    return options.colorImageMode == 1 ? Encoding::kJpeg : Encoding::kNone;
}

// Images with a soft mask, a mask image or colour-key masking are left as they are: new
// pixels would no longer match their masks.
bool HasMask(fz_context* ctx, pdf_obj* dict, fz_image* image) {
    bool masked = image->mask || image->use_colorkey;
    TryMu(ctx, [&] {
        masked = masked || pdf_dict_get(ctx, dict, PDF_NAME(SMask)) || pdf_dict_get(ctx, dict, PDF_NAME(Mask)) ||
                 pdf_dict_get_int(ctx, dict, PDF_NAME(SMaskInData)) != 0;
    });
    return masked;
}

// The two colours of a 1-bit palette image in RGB; a palette with one entry repeats it.
bool PaletteColours(fz_context* ctx, fz_colorspace* indexed, uint8_t (&palette)[2][3]) {
    fz_colorspace* base = indexed->u.indexed.base;
    const int high = indexed->u.indexed.high;
    const unsigned char* lookup = indexed->u.indexed.lookup;
    if (!base || !lookup || base->n > FZ_MAX_COLORS)
        return false;
    return TryMu(ctx, [&] {
        for (int i = 0; i < 2; ++i) {
            const int entry = std::min(i, high);
            float in[FZ_MAX_COLORS] = {};
            float rgb[3] = {};
            for (int k = 0; k < base->n; ++k)
                in[k] = lookup[entry * base->n + k] / 255.0f;
            fz_convert_color(ctx, base, in, fz_device_rgb(ctx), rgb, nullptr, fz_default_color_params);
            for (int c = 0; c < 3; ++c)
                palette[i][c] = static_cast<uint8_t>(std::clamp(std::lround(rgb[c] * 255.0f), 0L, 255L));
        }
    });
}

// The new data of an image and the values its dictionary takes with it.
struct RecodedImage {
    std::vector<uint8_t> bytes;
    PixelSize size{};
    Encoding encoding = Encoding::kNone;
    bool grey = false;     // JPEG: DeviceGray rather than DeviceRGB
    bool palette = false;  // CCITT: the image keeps its own two-colour palette
};

RecodedImage Recode(fz_context* ctx, fz_image* image, Encoding encoding, PixelSize size, int quality) {
    RecodedImage out;
    out.size = size;
    out.encoding = encoding;
    const bool indexed = fz_colorspace_is_indexed(ctx, image->colorspace);
    if (encoding == Encoding::kFax) {
        out.palette = indexed;
        uint8_t palette[2][3] = {};
        if (out.palette && !PaletteColours(ctx, image->colorspace, palette))
            return {};
        fz_colorspace* space = out.palette ? fz_device_rgb(ctx) : fz_device_gray(ctx);
        const FzPixmapPtr pixels = DrawImageAt(ctx, image, size.width, size.height, space);
        if (!pixels)
            return {};
        const std::vector<uint8_t> bits =
            out.palette ? PaletteBits(ctx, pixels.get(), palette) : GreyBits(ctx, pixels.get());
        out.bytes = EncodeFaxG4(ctx, bits, size.width, size.height);
        return out;
    }
    // Grey stays grey; palette images and every other colour space become RGB.
    out.grey = !indexed && image->n == 1 && fz_colorspace_is_gray(ctx, image->colorspace);
    const FzPixmapPtr pixels =
        DrawImageAt(ctx, image, size.width, size.height, out.grey ? fz_device_gray(ctx) : fz_device_rgb(ctx));
    if (pixels)
        out.bytes = EncodeJpeg(ctx, pixels.get(), std::clamp(quality, 0, 100));
    return out;
}

// Puts the new data and its description into the image stream. May throw MuPDF errors.
void StoreRecoded(fz_context* ctx, pdf_document* doc, pdf_obj* stream, const RecodedImage& image, fz_buffer* data) {
    pdf_update_stream(ctx, doc, stream, data, 1);
    pdf_dict_put_int(ctx, stream, PDF_NAME(Width), image.size.width);
    pdf_dict_put_int(ctx, stream, PDF_NAME(Height), image.size.height);
    if (image.encoding == Encoding::kFax) {
        if (!image.palette)
            pdf_dict_put(ctx, stream, PDF_NAME(ColorSpace), PDF_NAME(DeviceGray));
        pdf_dict_put_int(ctx, stream, PDF_NAME(BitsPerComponent), 1);
        pdf_dict_put(ctx, stream, PDF_NAME(Filter), PDF_NAME(CCITTFaxDecode));
        pdf_obj* parms = pdf_dict_put_dict(ctx, stream, PDF_NAME(DecodeParms), 3);
        pdf_dict_put_int(ctx, parms, PDF_NAME(K), -1);
        pdf_dict_put_int(ctx, parms, PDF_NAME(Columns), image.size.width);
        pdf_dict_put_int(ctx, parms, PDF_NAME(Rows), image.size.height);
    } else {
        pdf_dict_put(ctx, stream, PDF_NAME(ColorSpace), image.grey ? PDF_NAME(DeviceGray) : PDF_NAME(DeviceRGB));
        pdf_dict_put_int(ctx, stream, PDF_NAME(BitsPerComponent), 8);
        pdf_dict_put(ctx, stream, PDF_NAME(Filter), PDF_NAME(DCTDecode));
        pdf_dict_del(ctx, stream, PDF_NAME(DecodeParms));
    }
    pdf_dict_del(ctx, stream, PDF_NAME(ImageMask));
    pdf_dict_del(ctx, stream, PDF_NAME(Decode));
    pdf_dict_del(ctx, stream, PDF_NAME(SMask));
}

class ImagePass {
public:
    explicit ImagePass(const OptimizePass& pass) : pass_(pass), ctx_(Ctx()) {}

    int Run();

private:
    void HandlePage(pdf_obj* pageDict);
    void HandleImage(const PageImageObject& object);

    const OptimizePass& pass_;
    fz_context* ctx_;
    DocumentFonts fonts_;
    std::set<int> handled_;  // image streams met earlier in this call, by object number
    bool changed_ = false;
};

int ImagePass::Run() {
    int pageCount = 0;
    if (!TryMu(ctx_, [&] { pageCount = pdf_count_pages(ctx_, pass_.doc); }))
        return kOptimizeDone;
    fonts_.Bind(pass_.doc);
    int result = kOptimizeDone;
    for (int i = 0; i < pageCount; ++i) {
        if (pass_.progress.Report(static_cast<int>(i * 100.0 / pageCount))) {
            result = kOptimizeStopped;
            break;
        }
        pdf_obj* pageDict = nullptr;
        TryMu(ctx_, [&] { pageDict = pdf_lookup_page_obj(ctx_, pass_.doc, i); });
        if (pageDict)
            HandlePage(pageDict);
    }
    // Images MuPDF decoded before are kept in its store under their streams: they go, so
    // that drawing the document shows the new data.
    if (changed_)
        TryMu(ctx_, [&] { pdf_empty_store(ctx_, pass_.doc); });
    return result;
}

void ImagePass::HandlePage(pdf_obj* pageDict) {
    PageContentObjects page(&fonts_, pageDict);
    page.ParseContent();
    for (const auto& object : page)
        if (object->GetType() == PageObject::kImage)
            HandleImage(static_cast<const PageImageObject&>(*object));
}

void ImagePass::HandleImage(const PageImageObject& object) {
    const std::shared_ptr<PdfImage>& image = object.Image();
    if (!image || image->IsInline() || image->IsMask())
        return;
    const int width = image->Width();
    const int height = image->Height();
    pdf_obj* stream = image->Stream();
    if (width <= 0 || height <= 0 || !stream)
        return;
    int number = 0;
    TryMu(ctx_, [&] { number = pdf_to_num(ctx_, stream); });
    if (number <= 0 || !handled_.insert(number).second)
        return;

    fz_image* decoded = image->Decoded();
    if (!decoded || HasMask(ctx_, stream, decoded))
        return;
    const Encoding encoding = ChosenEncoding(ctx_, pass_.options, decoded);
    if (encoding == Encoding::kNone)
        return;
    int64_t formerLength = 0;
    if (!TryMu(ctx_, [&] { formerLength = StoredStreamLength(ctx_, stream); }))
        return;
    const PixelSize size =
        TargetSize(pass_.options, width, height, EffectiveResolution(object.Matrix(), width, height));
    const RecodedImage recoded = Recode(ctx_, decoded, encoding, size, pass_.options.jpegQuality);
    if (recoded.bytes.empty())
        return;
    const auto newLength = static_cast<int64_t>(recoded.bytes.size());
    const bool replace = !(pass_.options.replaceOnlySmaller && newLength >= formerLength);
    if (pass_.apply && replace) {
        fz_buffer* data = nullptr;
        const bool stored = TryMu(ctx_, [&] {
            data = fz_new_buffer_from_copied_data(ctx_, recoded.bytes.data(), recoded.bytes.size());
            StoreRecoded(ctx_, pass_.doc, stream, recoded, data);
        });
        fz_drop_buffer(ctx_, data);
        changed_ = changed_ || stored;
    }
    if (newLength < formerLength)
        pass_.saved += formerLength - newLength;
}

}  // namespace

int RecompressImages(const OptimizePass& pass) { return ImagePass(pass).Run(); }

}  // namespace doctools
