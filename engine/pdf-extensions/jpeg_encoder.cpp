// Encoding pixels as a baseline JPEG.
#include <cstdlib>
#include <memory>

#include "pdf-extensions/jpeg_provider.h"
#include "pdf-extensions/jpeg_trap.h"

using pdsdk::jpeg::ErrorTrap;

namespace {

constexpr size_t kGrowStep = 1048576;

// A destination that grows by kGrowStep whenever libjpeg fills it.
struct GrowingDestination {
    // Must stay the first member: the callbacks cast cinfo->dest, which points at manager, back to
    // the whole struct.
    jpeg_destination_mgr manager{};
    uint8_t* buffer = nullptr;
    size_t capacity = 0;
};

void InitDestination(j_compress_ptr cinfo) {
    auto* dest = reinterpret_cast<GrowingDestination*>(cinfo->dest);
    dest->manager.next_output_byte = dest->buffer;
    dest->manager.free_in_buffer = dest->capacity;
}

// Called when the buffer is full. Writing resumes at the old end, so capacity is raised last:
// 1000000 bytes become 2048576, with the next byte at 1000000. If realloc fails, the old buffer
// still belongs to dest and EncodeJob frees it, while Fail jumps back to Compress.
boolean EmptyOutputBuffer(j_compress_ptr cinfo) {
    auto* dest = reinterpret_cast<GrowingDestination*>(cinfo->dest);
    auto* grown = static_cast<uint8_t*>(std::realloc(dest->buffer, dest->capacity + kGrowStep));
    if (!grown)
        pdsdk::jpeg::Fail(reinterpret_cast<j_common_ptr>(cinfo), JERR_OUT_OF_MEMORY);
    dest->buffer = grown;
    dest->manager.next_output_byte = grown + dest->capacity;
    dest->manager.free_in_buffer = kGrowStep;
    dest->capacity += kGrowStep;
    return TRUE;
}

// Nothing to flush: the data is already in the buffer, and Encode works out its length from
// free_in_buffer.
void TermDestination(j_compress_ptr) {}

// Owns all that an encode allocates. Encode holds it on the heap, outside the function that
// long-jumps, so its destructor releases whatever a failed Compress leaves behind.
struct EncodeJob {
    jpeg_compress_struct cinfo{};
    ErrorTrap trap{};
    GrowingDestination dest;
    uint8_t* row = nullptr;
    bool created = false;

    ~EncodeJob() {
        if (created)
            jpeg_destroy_compress(&cinfo);
        std::free(dest.buffer);
        std::free(row);
    }
};

// Relies on Encodable having passed: below 24 bits only 8-bit grey is left, and 32 bits without
// cmyk give 3 components, the fourth byte being dropped.
int ComponentsOf(const FX_JpegSource& source) {
    if (source.bitsPerPixel < 24)
        return 1;
    return source.cmyk ? 4 : 3;
}

bool Encodable(const FX_JpegSource& source) {
    if (!source.pixels || source.width < 1 || source.height < 1 || source.hasPalette)
        return false;
    if (source.cmyk)
        return source.bitsPerPixel == 32;
    return source.bitsPerPixel == 8 || source.bitsPerPixel == 24 || source.bitsPerPixel == 32;
}

// The first output buffer: the raw size plus room for headers (and the ICC chunks),
// halved until it can be had.
uint8_t* AllocateOutput(size_t wanted, size_t* capacity) {
    // A smaller buffer than wanted is enough to start with, since EmptyOutputBuffer enlarges it on
    // demand. Null comes back only when even one byte cannot be had.
    for (size_t size = wanted; size > 0; size /= 2) {
        if (auto* buffer = static_cast<uint8_t*>(std::malloc(size))) {
            *capacity = size;
            return buffer;
        }
    }
    return nullptr;
}

// One row in libjpeg's component order: R G B from B G R (x), inverted CMYK, or grey.
void ConvertRow(const FX_JpegSource& source, int components, const uint8_t* in, uint8_t* out) {
    const int step = source.bitsPerPixel / 8;
    for (int x = 0; x < source.width; ++x) {
        const uint8_t* p = in + static_cast<size_t>(x) * step;
        uint8_t* q = out + static_cast<size_t>(x) * components;
        if (components == 3) {
            q[0] = p[2];
            q[1] = p[1];
            q[2] = p[0];
        } else if (components == 4) {
            for (int c = 0; c < 4; ++c)
                q[c] = static_cast<uint8_t>(~p[c]);
        } else {
            q[0] = p[0];
        }
    }
}

bool Compress(EncodeJob* j, const FX_JpegSource& source, int components, int quality, const uint8_t* icc,
              uint32_t iccLength) {
    if (setjmp(j->trap.jump))
        return false;
    j->cinfo.err = pdsdk::jpeg::InstallTrap(&j->trap);
    jpeg_create_compress(&j->cinfo);
    j->created = true;
    j->dest.manager.init_destination = InitDestination;
    j->dest.manager.empty_output_buffer = EmptyOutputBuffer;
    j->dest.manager.term_destination = TermDestination;
    j->cinfo.dest = &j->dest.manager;
    j->cinfo.image_width = static_cast<JDIMENSION>(source.width);
    j->cinfo.image_height = static_cast<JDIMENSION>(source.height);
    j->cinfo.input_components = components;
    // Set before jpeg_set_defaults, which chooses the file's colour space from it. The quality
    // comes after, because the defaults would overwrite its tables.
    j->cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 3 ? JCS_RGB : JCS_CMYK;
    jpeg_set_defaults(&j->cinfo);
    // libjpeg's defaults are the quality-75 tables.
    if (quality != 75)
        jpeg_set_quality(&j->cinfo, quality, TRUE);
    jpeg_start_compress(&j->cinfo, TRUE);
    // The profile's markers belong between jpeg_start_compress and the first row; libjpeg refuses
    // them at other times.
    if (icc && iccLength > 0)
        jpeg_write_icc_profile(&j->cinfo, icc, iccLength);
    for (int y = 0; y < source.height; ++y) {
        ConvertRow(source, components, source.pixels + static_cast<size_t>(y) * source.pitch, j->row);
        JSAMPROW row = j->row;
        // The count returned needs no check: this destination never suspends, so the row is either
        // taken whole or an error jumps out.
        jpeg_write_scanlines(&j->cinfo, &row, 1);
    }
    jpeg_finish_compress(&j->cinfo);
    return true;
}

}  // namespace

bool JpegTurboProvider::Encode(const FX_JpegSource& source, std::vector<uint8_t>* out, int quality, const uint8_t* icc,
                               uint32_t iccLength) {
    if (!out || !Encodable(source))
        return false;
    const int components = ComponentsOf(source);
    // The cast comes first so that the product is formed in size_t, not int. A 100x50 image with 3
    // components asks for 15000 + 1024 = 16024 bytes.
    size_t wanted = static_cast<size_t>(source.width) * source.height * components + 1024;
    if (icc && iccLength > 0)
        wanted += iccLength + 4590;
    auto job = std::make_unique<EncodeJob>();
    EncodeJob* j = job.get();
    j->dest.buffer = AllocateOutput(wanted, &j->dest.capacity);
    j->row = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(source.width) * components));
    if (!j->dest.buffer || !j->row)
        return false;
    if (!Compress(j, source, components, quality, icc, iccLength))
        return false;
    // The free space is the tail of the buffer, also after it has grown: capacity 16024 with 10000
    // free means 6024 bytes written. out is touched only here, so a failed encode leaves it as it
    // was.
    const size_t written = j->dest.capacity - j->dest.manager.free_in_buffer;
    out->assign(j->dest.buffer, j->dest.buffer + written);
    return true;
}
