/*
 * Puts a bitmap into an annotation's normal appearance in two ways. BuildPosterAppearance wraps
 * the opaque image in a new form that replaces /AP /N, while WriteKitSquare reuses the form
 * already there, adds a soft mask and records a mirror of the annotation with a data string, which
 * ReadKitData returns. Both go through AddImage, whose null result signals failure. Objects made
 * here are stored in a dictionary first and their local reference dropped afterwards.
 */
#include "annotations/image_appearance.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "annotations/annot_properties.h"
#include "annotations/appearance_store.h"
#include "annotations/content_numbers.h"
#include "annotations/dict_access.h"
#include "core/mupdf_guard.h"

namespace pdsdk::annot {

namespace {

constexpr int kKitFlags = 708;
constexpr const char* kKitExtras = "AAPL:AKExtras";
constexpr const char* kKitMirror = "AAPL:AKPDFAnnotationDictionary";
constexpr const char* kKitData = "AAPL:AKAnnotationV2";
// The content strings below spell this name out as /Im1, so the two must change together.
constexpr const char* kImageName = "Im1";

// The bitmap as an image of the document (a new reference the caller drops), with a soft
// mask of the inverted grey levels when masked; null on failure.
pdf_obj* AddImage(pdf_document* doc, const BitmapPixels& b, bool masked) {
    fz_context* ctx = Ctx();
    fz_pixmap* rgb = nullptr;
    fz_pixmap* grey = nullptr;
    fz_image* maskImage = nullptr;
    fz_image* image = nullptr;
    pdf_obj* ref = nullptr;
    const BitmapPixels bitmap = b;
    TryMu(ctx, [&] {
        rgb = fz_new_pixmap(ctx, fz_device_rgb(ctx), bitmap.width, bitmap.height, nullptr, 0);
        // Without a colourspace and with alpha set, the pixmap has one byte per pixel, which the
        // index below relies on.
        if (masked)
            grey = fz_new_pixmap(ctx, nullptr, bitmap.width, bitmap.height, nullptr, 1);
        for (int y = 0; y < bitmap.height; ++y) {
            // Rows are stepped by pitch, not by width, because a row may end in padding.
            const uint8_t* row = bitmap.data + static_cast<size_t>(y) * bitmap.pitch;
            unsigned char* out = rgb->samples + static_cast<size_t>(y) * rgb->stride;
            for (int x = 0; x < bitmap.width; ++x) {
                const uint8_t* p = row + static_cast<size_t>(x) * bitmap.bytesPerPixel;
                // Source pixels are in blue, green, red order and are swapped here; a fourth byte
                // is not read.
                out[3 * x] = p[2];
                out[3 * x + 1] = p[1];
                out[3 * x + 2] = p[0];
                if (grey) {
                    // The weights add up to 256 and 128 rounds, so the shift gives 0 to 255. White
                    // has level 255 and mask 0, fully transparent; black has level 0 and mask 255,
                    // fully opaque.
                    const int level = (p[2] * 77 + p[1] * 150 + p[0] * 29 + 128) >> 8;
                    grey->samples[static_cast<size_t>(y) * grey->stride + x] = static_cast<unsigned char>(255 - level);
                }
            }
        }
        if (grey)
            maskImage = fz_new_image_from_pixmap(ctx, grey, nullptr);
        image = fz_new_image_from_pixmap(ctx, rgb, maskImage);
        ref = pdf_add_image(ctx, doc, image);
    });
    // Runs after success and failure alike; the drop calls accept null for whatever was not
    // created. The image holds its own reference to the mask.
    fz_drop_image(ctx, image);
    fz_drop_image(ctx, maskImage);
    fz_drop_pixmap(ctx, grey);
    fz_drop_pixmap(ctx, rgb);
    return ref;
}

// A new indirect form stream with the content (a reference the caller drops).
pdf_obj* AddForm(pdf_document* doc, const std::string& content, float w, float h, pdf_obj* image) {
    fz_context* ctx = Ctx();
    pdf_obj* form = nullptr;
    pdf_obj* ref = nullptr;
    fz_buffer* data = nullptr;
    const char* bytes = content.data();
    const size_t length = content.size();
    TryMu(ctx, [&] {
        form = pdf_new_dict(ctx, doc, 5);
        pdf_dict_put(ctx, form, PDF_NAME(Type), PDF_NAME(XObject));
        pdf_dict_put(ctx, form, PDF_NAME(Subtype), PDF_NAME(Form));
        pdf_dict_put_int(ctx, form, PDF_NAME(FormType), 1);
        pdf_dict_put_rect(ctx, form, PDF_NAME(BBox), fz_make_rect(0, 0, w, h));
        pdf_obj* xobjects =
            pdf_dict_put_dict(ctx, pdf_dict_put_dict(ctx, form, PDF_NAME(Resources), 1), PDF_NAME(XObject), 1);
        pdf_dict_puts(ctx, xobjects, kImageName, image);
        data = fz_new_buffer_from_copied_data(ctx, reinterpret_cast<const unsigned char*>(bytes), length);
        ref = pdf_add_stream(ctx, doc, data, form, 0);
    });
    fz_drop_buffer(ctx, data);
    pdf_drop_obj(ctx, form);
    return ref;
}

// The sRGB to linear-light curve on one byte: 0 and 255 stay as they are, 128 becomes 55, and 10,
// on the straight part, becomes 1.
uint8_t Linear(uint8_t v) {
    const double c = v / 255.0;
    const double l = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    return static_cast<uint8_t>(std::lround(255 * l));
}

// The /AP /N stream of the square, made (empty, indirect) when there is none.
pdf_obj* KitAppearance(pdf_document* doc, pdf_obj* dict) {
    pdf_obj* ap = EnsureDict(dict, "AP");
    pdf_obj* normal = Get(ap, "N");
    // An existing stream is kept, so the caller edits it in place. The result is borrowed on
    // either path and must not be dropped.
    if (IsStream(normal))
        return normal;
    fz_context* ctx = Ctx();
    pdf_obj* made = nullptr;
    TryMu(ctx, [&] {
        pdf_obj* form = pdf_new_dict(ctx, doc, 3);
        fz_buffer* empty = nullptr;
        // The form and buffer are local to the lambda, so they are released here before the error
        // travels on to TryMu.
        fz_try(ctx) {
            pdf_dict_put(ctx, form, PDF_NAME(Type), PDF_NAME(XObject));
            pdf_dict_put(ctx, form, PDF_NAME(Subtype), PDF_NAME(Form));
            pdf_dict_put_int(ctx, form, PDF_NAME(FormType), 1);
            empty = fz_new_buffer(ctx, 1);
            made = pdf_add_stream(ctx, doc, empty, form, 0);
        }
        fz_always(ctx) {
            fz_drop_buffer(ctx, empty);
            pdf_drop_obj(ctx, form);
        }
        fz_catch(ctx) { fz_rethrow(ctx); }
    });
    if (!made)
        return nullptr;
    PutObject(ap, "N", made);
    pdf_drop_obj(ctx, made);
    return Get(ap, "N");
}

void MarkBorderless(pdf_obj* dict) {
    PutInt(EnsureDict(dict, "BS"), "W", 0);
    // An existing /Border array is left as it is; only the /BS width is forced to 0.
    if (!IsArray(Get(dict, "Border")))
        PutNumbers(dict, "Border", {0, 0, 0});
}

}  // namespace

bool BuildPosterAppearance(pdf_document* doc, pdf_obj* dict, const BitmapPixels& bitmap) {
    if (!doc || !dict || !bitmap.Valid())
        return false;
    pdf_obj* rect = Get(dict, "Rect");
    if (!IsArray(rect))
        return false;
    const Box r = ReadRectRaw(dict);
    const float w = r.right - r.left, h = r.top - r.bottom;
    // A reversed rectangle is refused like an empty one, before anything is added to the document.
    if (w <= 0 || h <= 0)
        return false;
    fz_context* ctx = Ctx();
    pdf_obj* image = AddImage(doc, bitmap, false);
    if (!image)
        return false;
    // An image fills the unit square, so the matrix scales it to the form: 200 x 100 gives 200 0 0
    // 100 0 0.
    std::string content = "q ";
    AppendFixed(content, w, 3);
    content += " 0 0 ";
    AppendFixed(content, h, 3);
    content += " 0 0 cm /Im1 Do Q";
    pdf_obj* form = AddForm(doc, content, w, h, image);
    pdf_drop_obj(ctx, image);
    if (!form)
        return false;
    PutObject(EnsureDict(dict, "AP"), "N", form);
    pdf_drop_obj(ctx, form);
    return true;
}

void WriteKitSquare(pdf_document* doc, pdf_obj* dict, BitmapPixels& bitmap, const std::string& data, float x, float y,
                    float w, float h) {
    if (!doc || !dict || !bitmap.Valid())
        return;
    PutInt(dict, "Flag", kKitFlags);
    WriteRect(dict, Box{x, y, x + w, y + h});
    MarkBorderless(dict);
    pdf_obj* stream = KitAppearance(doc, dict);
    if (!stream)
        return;
    PutNumbers(stream, "BBox", {0, 0, w, h});
    // Overwrites the caller's pixels, so passing the same bitmap again would convert it twice. It
    // must precede AddImage, whose mask is then taken from the converted values: grey 128 becomes
    // 55 and gets mask 200 instead of 127.
    for (int row = 0; row < bitmap.height; ++row) {
        uint8_t* p = bitmap.data + static_cast<size_t>(row) * bitmap.pitch;
        for (int i = 0; i < bitmap.width * bitmap.bytesPerPixel; ++i)
            p[i] = Linear(p[i]);
    }
    fz_context* ctx = Ctx();
    pdf_obj* image = AddImage(doc, bitmap, true);
    if (!image)
        return;
    pdf_obj* resources = Get(stream, "Resources");
    // Resources already present are kept, and only the image entry is replaced in them.
    if (!IsDict(resources)) {
        pdf_obj* made = nullptr;
        TryMu(ctx, [&] {
            made = pdf_add_new_dict(ctx, doc, 2);
            pdf_obj* procsets = pdf_dict_put_array(ctx, made, PDF_NAME(ProcSet), 4);
            pdf_array_push(ctx, procsets, PDF_NAME(PDF));
            pdf_array_push_name(ctx, procsets, "ImageB");
            pdf_array_push_name(ctx, procsets, "ImageC");
            pdf_array_push_name(ctx, procsets, "ImageI");
        });
        PutObject(stream, "Resources", made);
        pdf_drop_obj(ctx, made);
        resources = Get(stream, "Resources");
    }
    PutName(stream, "Type", "XObject");
    PutName(stream, "Subtype", "Form");
    PutInt(stream, "FormType", 1);
    PutObject(EnsureDict(resources, "XObject"), kImageName, image);
    pdf_drop_obj(ctx, image);
    // The outer q clips to the box and sets the rendering intent; the inner one confines the image
    // matrix. The two closing Qs match them.
    std::string content = "q 0 0 ";
    AppendFixedList(content, 3, w, h);
    content += "re W n /Perceptual ri q ";
    AppendFixed(content, w, 3);
    content += " 0 0 ";
    AppendFixed(content, h, 3);
    content += " 0 0 cm /Im1 Do Q Q ";
    ReplaceStreamData(doc, stream, content);

    // The mirror reads /Rect and /AP /N back from the annotation, so it has to be filled after
    // both are written.
    pdf_obj* extras = EnsureDict(dict, kKitExtras);
    pdf_obj* mirror = EnsureDict(extras, kKitMirror);
    PutObject(mirror, "Rect", Get(dict, "Rect"));
    PutInt(mirror, "Flag", kKitFlags);
    PutName(mirror, "Type", "Annot");
    PutName(mirror, "Subtype", "Square");
    PutObject(EnsureDict(mirror, "AP"), "N", Get(Get(dict, "AP"), "N"));
    MarkBorderless(mirror);
    PutLiteral(extras, kKitData, data);
}

// Returns the full stored size however much was copied, and 0 when there is no data. A null buffer
// or a capacity of -1 only asks for the size; with 500 bytes stored and a capacity of 200, it
// copies 200 and returns 500.
int ReadKitData(pdf_obj* dict, uint8_t* buffer, int capacity) {
    pdf_obj* extras = Get(dict, kKitExtras);
    if (!dict || !IsDict(extras))
        return 0;
    const std::string data = Bytes(Get(extras, kKitData));
    if (!buffer || capacity == -1)
        return static_cast<int>(data.size());
    if (data.empty())
        return 0;
    // Other negative capacities are raised to 0, since converted to size_t they would become huge.
    // No terminator is added.
    std::memcpy(buffer, data.data(), std::min<size_t>(data.size(), std::max(capacity, 0)));
    return static_cast<int>(data.size());
}

}  // namespace pdsdk::annot
