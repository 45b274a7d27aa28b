/*
 * Turns the raw samples of one page into a file that carries its resolution. Grey and colour
 * samples are compressed in memory by TurboJPEG and get their density patched in afterwards, while
 * packed black and white rows are laid out by hand as a BMP. Both writers check the buffer against
 * the page size first, build the whole file in memory and hand it to one shared write step, so
 * false can mean bad input as well as a failed write.
 */
#include "platform/scanner/library/ScannedPageFile.h"

#include <QFile>
#include <QSaveFile>

#include <turbojpeg.h>

#include <cmath>
#include <cstring>
#include <memory>

namespace {

constexpr double kInchesPerMetre = 39.3700787;
constexpr int kBmpHeaderBytes = 14;
constexpr int kInfoHeaderBytes = 40;
constexpr int kPaletteBytes = 8;

struct TurboFree {
    void operator()(void* handle) const { tjDestroy(handle); }
};
struct TurboBufferFree {
    void operator()(unsigned char* buffer) const { tjFree(buffer); }
};

// Puts the resolution into the JFIF segment libjpeg-turbo wrote (units 1: dots per inch).
void SetJfifDensity(unsigned char* jpeg, unsigned long size, int dpi) {
    // The unit sits at byte 13 and the two densities at 14 to 17, high byte first, so 18 bytes
    // must be there; 300 dpi becomes 0x01 0x2C, twice. Data that starts with another segment is
    // left unchanged.
    constexpr unsigned long kDensityEnd = 18;
    if (size < kDensityEnd || jpeg[2] != 0xFF || jpeg[3] != 0xE0 || std::memcmp(jpeg + 6, "JFIF", 5) != 0)
        return;
    jpeg[13] = 1;
    jpeg[14] = static_cast<unsigned char>(dpi >> 8);
    jpeg[15] = static_cast<unsigned char>(dpi & 0xFF);
    jpeg[16] = static_cast<unsigned char>(dpi >> 8);
    jpeg[17] = static_cast<unsigned char>(dpi & 0xFF);
}

void PutLe16(QByteArray& out, int value) {
    out.append(char(value & 0xFF));
    out.append(char((value >> 8) & 0xFF));
}

void PutLe32(QByteArray& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        out.append(char((value >> shift) & 0xFF));
}

// QSaveFile puts the new file in place only at commit, so a failed or short write leaves a file
// already at the path as it was.
bool WriteWhole(const QString& path, const char* data, qint64 size) {
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data, size) == size && file.commit();
}

}  // namespace

bool WriteJpegPage(const QString& path, const std::vector<uint8_t>& samples, int width, int height, int components,
                   int dpi, int quality) {
    // The compressor gets a bare pointer and trusts the dimensions, so a buffer that is too short
    // must be turned away here.
    if (width <= 0 || height <= 0 || (components != 1 && components != 3) ||
        samples.size() < size_t(width) * size_t(height) * size_t(components))
        return false;
    std::unique_ptr<void, TurboFree> compressor(tjInitCompress());
    if (!compressor)
        return false;
    // Null with size 0 makes TurboJPEG allocate the buffer itself, which is why it is released
    // with tjFree and not delete.
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    const int format = components == 1 ? TJPF_GRAY : TJPF_RGB;
    const int subsampling = components == 1 ? TJSAMP_GRAY : TJSAMP_420;
    if (tjCompress2(compressor.get(), samples.data(), width, 0, height, format, &jpeg, &size, subsampling, quality,
                    0) != 0)
        return false;
    std::unique_ptr<unsigned char, TurboBufferFree> owned(jpeg);
    SetJfifDensity(jpeg, size, dpi);
    return WriteWhole(path, reinterpret_cast<const char*>(jpeg), qint64(size));
}

bool WriteBilevelBmp(const QString& path, const std::vector<uint8_t>& packedRows, int width, int height, int dpi) {
    const int sourceStride = (width + 7) / 8;
    if (width <= 0 || height <= 0 || packedRows.size() < size_t(sourceStride) * size_t(height))
        return false;
    // BMP rows are padded to a multiple of four bytes: 1000 pixels take 125 bytes from the scanner
    // and 128 in the file.
    const int bmpStride = (sourceStride + 3) / 4 * 4;
    const uint32_t pixelBytes = uint32_t(bmpStride) * uint32_t(height);
    const uint32_t offset = kBmpHeaderBytes + kInfoHeaderBytes + kPaletteBytes;
    // The header wants pixels per metre: 300 dpi gives 11811.
    const auto pixelsPerMetre = static_cast<uint32_t>(std::lround(dpi * kInchesPerMetre));
    QByteArray out;
    out.reserve(int(offset + pixelBytes));
    out.append("BM");
    PutLe32(out, offset + pixelBytes);
    PutLe32(out, 0);
    PutLe32(out, offset);
    PutLe32(out, kInfoHeaderBytes);
    PutLe32(out, uint32_t(width));
    // A positive height declares the rows bottom-up, so the loop below must start with the last
    // row.
    PutLe32(out, uint32_t(height));
    PutLe16(out, 1);
    PutLe16(out, 1);
    PutLe32(out, 0);
    PutLe32(out, pixelBytes);
    PutLe32(out, pixelsPerMetre);
    PutLe32(out, pixelsPerMetre);
    PutLe32(out, 2);
    PutLe32(out, 2);
    PutLe32(out, 0x00000000);  // index 0: black
    PutLe32(out, 0x00FFFFFF);  // index 1: white
    // The scanner's 1 is black, the palette's 1 white: every bit turns over; the bits past
    // the row's end stay 0.
    const int lastBits = width % 8;
    // For a width of 10 two bits of the last byte count, and the mask is 0xC0.
    const uint8_t lastMask = lastBits ? uint8_t(0xFF << (8 - lastBits)) : 0xFF;
    for (int row = height - 1; row >= 0; --row) {
        const uint8_t* source = packedRows.data() + size_t(row) * size_t(sourceStride);
        for (int i = 0; i < bmpStride; ++i) {
            uint8_t byte = 0;
            if (i < sourceStride)
                byte = uint8_t(~source[i]) & (i == sourceStride - 1 ? lastMask : 0xFF);
            out.append(char(byte));
        }
    }
    return WriteWhole(path, out.constData(), out.size());
}
