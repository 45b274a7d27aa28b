// The image view of page-object wrappers: stream data, files, bitmaps and placement.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "pdf-extensions/jpeg_provider.h"
#include "implementation/writer/replacement_file.h"
#include "implementation/dibitmap.h"
#include "implementation/image_file.h"
#include "core/mupdf_guard.h"
#include "core/objects/image_object.h"
#include "core/objects/rect_util.h"
#include "implementation/page_object.h"
#include "core/stream_load.h"
#include "core/text_encoding.h"

using namespace pdsdk;

namespace {

// Size of the fixed array in ReadFilters; names after the sixteenth are not read.
constexpr size_t kMaxFilters = 16;
// Images larger than this many pixels are not decoded into bitmaps or files.
constexpr int64_t kMaxPixels = int64_t{1} << 28;

// isArray is kept beside the names because GetFilterType judges an array with one entry
// differently from a bare name.
struct Filters {
    bool isArray = false;
    std::vector<std::string> names;
};

// Gathers plain pointers inside the guarded body and builds the strings after it, since MuPDF
// raises errors by long jumps that would skip C++ destructors. A missing filter, or one that is
// neither name nor array, leaves the list empty.
Filters ReadFilters(pdf_obj* dict) {
    fz_context* ctx = Ctx();
    const char* names[kMaxFilters] = {};
    size_t count = 0;
    bool isArray = false;
    TryMu(ctx, [&] {
        pdf_obj* filter = pdf_dict_get(ctx, dict, PDF_NAME(Filter));
        if (pdf_is_name(ctx, filter)) {
            names[count++] = pdf_to_name(ctx, filter);
        } else if (pdf_is_array(ctx, filter)) {
            isArray = true;
            const int n = pdf_array_len(ctx, filter);
            for (int i = 0; i < n && count < kMaxFilters; ++i)
                names[count++] = pdf_to_name(ctx, pdf_array_get(ctx, filter, i));
        }
    });
    Filters filters;
    filters.isArray = isArray;
    filters.names.assign(names, names + count);
    return filters;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    // The form of std::equal with both ends also compares lengths, so a mere prefix does not
    // match.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return fz_tolower(x) == fz_tolower(y); });
}

// Filters whose output is an image format rather than samples: their data is kept.
bool IsImageFilter(std::string_view name) {
    return name == "DCTDecode" || name == "JPXDecode" || name == "JBIG2Decode" || name == "CCITTFaxDecode";
}

// The image data with every filter applied except a final image-format filter.
BufferRef StreamBytes(const PdfImage& image) {
    fz_context* ctx = Ctx();
    pdf_obj* dict = image.Dict();
    const Filters filters = ReadFilters(dict);
    // Filters are undone in array order, so only the last can yield the image format itself. For
    // [FlateDecode DCTDecode] the data is inflated and the JPEG bytes are returned.
    const bool keepLast = !filters.names.empty() && IsImageFilter(filters.names.back());

    fz_buffer* raw = nullptr;
    // Takes a reference of its own, so that rawHolder can drop raw in the same way whether it was
    // kept here or loaded.
    if (image.IsInline())
        raw = fz_keep_buffer(ctx, image.InlineData());
    else if (!TryMu(ctx, [&] { raw = LoadStream(ctx, dict, StreamData::kRaw); }))
        return BufferRef();
    BufferRef rawHolder = BufferRef::Adopt(raw);
    // Nothing has to be decoded when there are no filters or when the kept one is the only one.
    if (!raw || filters.names.empty() || (keepLast && filters.names.size() == 1))
        return rawHolder;

    // Decode the filters in front of the kept one (or all of them) over the raw bytes.
    fz_buffer* decoded = nullptr;
    // These live outside the guarded body so that whatever was made before an error can still be
    // dropped below.
    pdf_obj* chain = nullptr;
    fz_stream* source = nullptr;
    fz_stream* filtered = nullptr;
    // Also the index of the kept filter: two filters with the last one kept give 1, which is the
    // entry deleted from the copied arrays.
    const size_t decodeCount = filters.names.size() - (keepLast ? 1 : 0);
    TryMu(ctx, [&] {
        // The dictionary copy is shallow, so the arrays are copied as well before they are
        // shortened. Editing them in place would change the document's own image dictionary.
        chain = pdf_copy_dict(ctx, dict);
        if (keepLast) {
            pdf_obj* names = pdf_dict_get(ctx, chain, PDF_NAME(Filter));
            pdf_obj* params = pdf_dict_get(ctx, chain, PDF_NAME(DecodeParms));
            pdf_obj* filterCopy = pdf_copy_array(ctx, names);
            pdf_array_delete(ctx, filterCopy, static_cast<int>(decodeCount));
            pdf_dict_put_drop(ctx, chain, PDF_NAME(Filter), filterCopy);
            if (pdf_is_array(ctx, params)) {
                pdf_obj* paramsCopy = pdf_copy_array(ctx, params);
                // DecodeParms runs parallel to Filter, so the kept filter's entry goes too. A
                // shorter array has no such entry to delete.
                if (pdf_array_len(ctx, paramsCopy) > static_cast<int>(decodeCount))
                    pdf_array_delete(ctx, paramsCopy, static_cast<int>(decodeCount));
                pdf_dict_put_drop(ctx, chain, PDF_NAME(DecodeParms), paramsCopy);
            }
        }
        unsigned char* rawData = nullptr;
        const size_t rawLength = fz_buffer_storage(ctx, raw, &rawData);
        source = fz_open_buffer(ctx, raw);
        filtered = pdf_open_inline_stream(ctx, pdf_get_bound_document(ctx, dict), chain, static_cast<int>(rawLength),
                                          source, nullptr);
        decoded = fz_read_all(ctx, filtered, 0);
    });
    // The drop functions accept null, so this also cleans up after an early failure. decoded is
    // then still null and the caller gets an empty reference.
    fz_drop_stream(ctx, filtered);
    fz_drop_stream(ctx, source);
    pdf_drop_obj(ctx, chain);
    return BufferRef::Adopt(decoded);
}

// The image's samples as an RGB pixmap (with alpha when the image has some of its own),
// without its mask; an image mask gives the fill colour with the mask as alpha.
fz_pixmap* ImagePixmap(fz_image* image, int fillColorRef) {
    fz_context* ctx = Ctx();
    // Widened before multiplying, because 65536 x 65536 would overflow an int. An image of 16384 x
    // 16384 is exactly at the limit and still passes.
    if (!image || int64_t{image->w} * image->h > kMaxPixels)
        return nullptr;
    fz_pixmap* samples = nullptr;
    fz_pixmap* rgb = nullptr;
    const bool ok = TryMu(ctx, [&] {
        samples = fz_get_unscaled_pixmap_from_image(ctx, image);
        if (!image->imagemask) {
            rgb = fz_convert_pixmap(ctx, samples, fz_device_rgb(ctx), nullptr, nullptr, fz_default_color_params,
                                    fz_pixmap_alpha(ctx, samples));
            return;
        }
        const int w = fz_pixmap_width(ctx, samples);
        const int h = fz_pixmap_height(ctx, samples);
        rgb = fz_new_pixmap(ctx, fz_device_rgb(ctx), w, h, nullptr, 1);
        const unsigned char color[3] = {static_cast<unsigned char>(fillColorRef & 0xFF),
                                        static_cast<unsigned char>((fillColorRef >> 8) & 0xFF),
                                        static_cast<unsigned char>((fillColorRef >> 16) & 0xFF)};
        const int n = fz_pixmap_components(ctx, samples);
        for (int y = 0; y < h; ++y) {
            const unsigned char* s = fz_pixmap_samples(ctx, samples) + y * fz_pixmap_stride(ctx, samples);
            unsigned char* d = fz_pixmap_samples(ctx, rgb) + y * fz_pixmap_stride(ctx, rgb);
            for (int x = 0; x < w; ++x, s += n, d += 4) {
                // The mask's last component serves as coverage. Colours are stored multiplied by
                // it, as MuPDF pixmaps with alpha expect: red 255 at coverage 128 becomes 128.
                const unsigned a = s[n - 1];
                for (int c = 0; c < 3; ++c)
                    d[c] = static_cast<unsigned char>(color[c] * a / 255);
                d[3] = static_cast<unsigned char>(a);
            }
        }
    });
    // The samples are dropped on both paths, but rgb only on failure; on success the caller owns
    // it.
    fz_drop_pixmap(ctx, samples);
    if (!ok) {
        fz_drop_pixmap(ctx, rgb);
        return nullptr;
    }
    return rgb;
}

// The pixmap over white paper as B G R rows, as JPEG files hold it.
std::vector<uint8_t> BgrOverWhite(fz_pixmap* rgb, int* width, int* height) {
    fz_context* ctx = Ctx();
    *width = fz_pixmap_width(ctx, rgb);
    *height = fz_pixmap_height(ctx, rgb);
    const int n = fz_pixmap_components(ctx, rgb);
    const bool alpha = fz_pixmap_alpha(ctx, rgb) != 0;
    std::vector<uint8_t> bgr(static_cast<size_t>(*width) * *height * 3);
    for (int y = 0; y < *height; ++y) {
        const unsigned char* s = fz_pixmap_samples(ctx, rgb) + y * fz_pixmap_stride(ctx, rgb);
        uint8_t* d = bgr.data() + static_cast<size_t>(y) * *width * 3;
        for (int x = 0; x < *width; ++x, s += n, d += 3) {
            // Adding the uncovered share of white completes the blend. Half-covered red, stored as
            // (128, 0, 0) with alpha 128, gets 127 added and becomes (255, 127, 127). The sum
            // stays within a byte because a premultiplied component does not exceed its alpha.
            const unsigned paper = alpha ? 255 - s[3] : 0;  // premultiplied colour over white
            d[0] = static_cast<uint8_t>(s[2] + paper);
            d[1] = static_cast<uint8_t>(s[1] + paper);
            d[2] = static_cast<uint8_t>(s[0] + paper);
        }
    }
    return bgr;
}

bool WriteReplacing(const std::string& path, const void* data, size_t size) {
    std::unique_ptr<ReplacementFile> file = ReplacementFile::Create(path);
    if (!file)
        return false;
    // Commit is reached only when every byte was written, so a short write is never committed.
    return std::fwrite(data, 1, size, file->File()) == size && file->Commit();
}

// Swaps in place and stops at half the height or width, so the middle row or column of an odd size
// stays put; going further would undo the flip. Pixels must fill whole bytes.
void FlipBitmap(EngineBitmap* bitmap, bool horizontally, bool vertically) {
    const int bytes = bitmap->GetBpp() / 8;
    const int w = bitmap->GetWidth();
    const int h = bitmap->GetHeight();
    uint8_t* base = bitmap->GetBuffer();
    const size_t pitch = static_cast<size_t>(bitmap->GetPitch());
    if (vertically)
        for (int y = 0; y < h / 2; ++y)
            std::swap_ranges(base + y * pitch, base + y * pitch + pitch, base + (h - 1 - y) * pitch);
    if (horizontally)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w / 2; ++x)
                std::swap_ranges(base + y * pitch + x * bytes, base + y * pitch + (x + 1) * bytes,
                                 base + y * pitch + (w - 1 - x) * bytes);
}

}  // namespace

PageImageObject* PageObjectImpl::Image() const { return object_ ? object_->AsImage() : nullptr; }

// Answers 1 for JPXDecode, which SaveToFileW relies on. An array gives 1 if any entry matches in
// any letter case and 0 otherwise, even for [DCTDecode]. A bare name is compared exactly:
// FlateDecode gives 0, and other names give -1, as does having no filter. Without an image the
// answer is 0.
int PageObjectImpl::GetFilterType() {
    const PageImageObject* image = Image();
    if (!image || !image->Image())
        return 0;
    const Filters filters = ReadFilters(image->Image()->Dict());
    if (filters.isArray)
        return std::any_of(filters.names.begin(), filters.names.end(),
                           [](const std::string& name) { return EqualsIgnoringCase(name, "JPXDecode"); })
                   ? 1
                   : 0;
    if (filters.names.empty())
        return -1;
    if (filters.names[0] == "FlateDecode")
        return 0;
    return filters.names[0] == "JPXDecode" ? 1 : -1;
}

int PageObjectImpl::GetStreamData(uint8_t* buffer, int size) {
    const PageImageObject* image = Image();
    if (!image || !image->Image())
        return 0;
    const BufferRef bytes = StreamBytes(*image->Image());
    unsigned char* data = nullptr;
    const size_t length = bytes ? fz_buffer_storage(Ctx(), bytes.get(), &data) : 0;
    // A null buffer or a size of -1 asks for the length alone, capped to what an int can hold.
    if (!buffer || size == -1)
        return static_cast<int>(std::min<size_t>(length, INT32_MAX));
    if (size < 0)
        return 0;
    std::memcpy(buffer, data, std::min(length, static_cast<size_t>(size)));
    return size;
}

int PageObjectImpl::SaveToFileW(const char16_t* path) {
    const PageImageObject* image = Image();
    if (!image || !image->Image() || !path)
        return 0;
    const std::string file = Utf16ToUtf8(path);
    fz_context* ctx = Ctx();
    // JPXDecode data is already an image file format, so its bytes go out as they are; other
    // images are decoded and written as JPEG.
    if (GetFilterType() == 1) {
        const BufferRef bytes = StreamBytes(*image->Image());
        unsigned char* data = nullptr;
        const size_t length = bytes ? fz_buffer_storage(ctx, bytes.get(), &data) : 0;
        if (length == 0)
            return 0;
        // A failed write gives -1 here and -2 on the JPEG path, while 0 means that there was
        // nothing to write.
        return WriteReplacing(file, data, length) ? 1 : -1;
    }
    // The fill colour matters only for image masks. GetFillColor answers -1 when there is no
    // colour state, and black is used then.
    fz_pixmap* rgb = ImagePixmap(image->Image()->Decoded(), GetFillColor() < 0 ? 0 : GetFillColor());
    if (!rgb)
        return 0;
    FzPixmapPtr rgbHolder(rgb);
    FX_JpegSource source;
    const std::vector<uint8_t> pixels = BgrOverWhite(rgb, &source.width, &source.height);
    // source only points into pixels, which must therefore outlive the Encode call.
    source.pixels = pixels.data();
    source.pitch = source.width * 3;
    source.bitsPerPixel = 24;
    std::vector<uint8_t> jpeg;
    if (!EngineJpegProvider()->Encode(source, &jpeg, 100, nullptr, 0) || jpeg.empty())
        return 0;
    return WriteReplacing(file, jpeg.data(), jpeg.size()) ? 1 : -2;
}

int PageObjectImpl::SaveToFile(const char* path) {
    if (!Image() || !path)
        return 0;
    return SaveToFileW(Utf8ToUtf16(path).c_str());
}

void PageObjectImpl::FlipHorizontal() {
    if (!Image())
        return;
    const fz_rect b = PageBounds();
    // Mirrors about the middle of the bounds by mapping x to x0 + x1 - x, so the box keeps its
    // place: with 10 to 30, 10 goes to 30 and 30 to 10. Boxes narrower than 0.001 are left alone.
    if (b.x1 - b.x0 >= 0.001f)
        TransformInPage(fz_make_matrix(-1, 0, 0, 1, b.x0 + b.x1, 0));
}

void PageObjectImpl::FlipVertical() {
    if (!Image())
        return;
    const fz_rect b = PageBounds();
    if (b.y1 - b.y0 >= 0.001f)
        TransformInPage(fz_make_matrix(1, 0, 0, -1, 0, b.y0 + b.y1));
}

void PageObjectImpl::FitToRect(float x1, float y1, float x2, float y2) {
    if (!Image())
        return;
    const fz_rect target = Normalized(x1, y1, x2, y2);
    const fz_rect b = PageBounds();
    const float width = b.x1 - b.x0;
    const float height = b.y1 - b.y0;
    // Nearly flat bounds keep scale 1 and are only moved, which avoids dividing by zero.
    const float sx = width < 0.001f ? 1 : (target.x1 - target.x0) / width;
    const float sy = height < 0.001f ? 1 : (target.y1 - target.y0) / height;
    // The offsets bring the scaled corner onto the target's corner. Fitting x bounds 10 to 30 into
    // 100 to 140 gives scale 2 and offset 80, so 10 lands on 100 and 30 on 140.
    TransformInPage(fz_make_matrix(sx, 0, 0, sy, target.x0 - sx * b.x0, target.y0 - sy * b.y0));
}

void PageObjectImpl::ClipToRect(float x1, float y1, float x2, float y2) {
    if (!Image())
        return;
    const fz_rect r = Normalized(x1, y1, x2, y2);
    // An empty rectangle leaves the present clip unchanged.
    if (fz_is_empty_rect(r))
        return;
    ClipPathData clip;
    ClipPathData::Entry entry;
    entry.path.AppendRect(r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
    // The clip is kept in the object's list space, so the page rectangle is mapped back. In a
    // rotated form it becomes a slanted quadrilateral, which is why a path is transformed and not
    // a rectangle.
    entry.path.Transform(fz_invert_matrix(toPage_));
    clip.paths.push_back(std::move(entry));
    // Replaces the earlier clip instead of intersecting with it. Making a new record leaves
    // objects that shared the old one unaffected.
    object_->States().clipPath = SharedClipPath::Make(std::move(clip));
    // The object's own box must be renewed before those of the forms around it.
    object_->CalcBoundingBox();
    UpdateForms();
}

int PageObjectImpl::GetPixelWidth() {
    const PageImageObject* image = Image();
    return image && image->Image() ? image->Image()->Width() : 0;
}

int PageObjectImpl::GetPixelHeight() {
    const PageImageObject* image = Image();
    return image && image->Image() ? image->Image()->Height() : 0;
}

IPDF_DIBitmap* PageObjectImpl::GetBitmap(int width, int height) {
    const PageImageObject* image = Image();
    if (!image || !image->Image() || width == 0 || height == 0)
        return nullptr;
    fz_pixmap* rgb = ImagePixmap(image->Image()->Decoded(), GetFillColor() < 0 ? 0 : GetFillColor());
    if (!rgb)
        return nullptr;
    FzPixmapPtr rgbHolder(rgb);
    EngineBitmap* bitmap = BitmapFromRgbPixmap(rgb);
    if (!bitmap)
        return nullptr;
    // The magnitudes give the size and the signs ask for mirroring: (-200, 100) yields a 200 x 100
    // bitmap flipped left to right.
    const int w = std::abs(width);
    const int h = std::abs(height);
    if (w != bitmap->GetWidth() || h != bitmap->GetHeight())
        bitmap->StretchTo(w, h);
    FlipBitmap(bitmap, width < 0, height < 0);
    return bitmap;
}
