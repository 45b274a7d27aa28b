/*
 * Stores a list of rasterised icons in one binary file and loads it back only if it still fits.
 * Reading first works out the exact file length from the expected sizes, compares it with the
 * file, and only then parses, so the parser can walk the bytes without bounds checks of its own.
 * Writing builds the whole file in memory before it touches the disk. Both sides share the same
 * little-endian number helpers and header lengths, so a layout change must be made in both.
 */
#include "ui/icons/IconCacheFile.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

#include <cstring>

namespace {

constexpr uint32_t kMagic = 0x48494131u;
constexpr uint32_t kMaxCount = 255;
constexpr uint32_t kMaxIconBytes = 0x4000000u;
constexpr qint64 kHeaderBytes = 12;
constexpr qint64 kIconHeaderBytes = 16;

// Going through unsigned char keeps a byte such as 0xFF from being sign-extended and spoiling the
// higher bits.
uint32_t ReadU32(const char* at) {
    const auto* b = reinterpret_cast<const unsigned char*>(at);
    return static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) | (static_cast<uint32_t>(b[2]) << 16) |
           (static_cast<uint32_t>(b[3]) << 24);
}

void AppendU32(QByteArray& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        out.append(static_cast<char>((value >> shift) & 0xFFu));
}

// The file length the expected icons take, or -1 when one of them cannot be stored.
qint64 ExpectedLength(const std::vector<QSize>& sizes) {
    qint64 length = kHeaderBytes;
    for (const QSize& size : sizes) {
        // Widening before the multiplication keeps large sizes from overflowing int. One 24 x 24
        // icon takes 2304 bytes, so the file is 12 + 16 + 2304 = 2332 bytes long.
        const qint64 bytes = static_cast<qint64>(size.width()) * 4 * size.height();
        if (size.isEmpty() || bytes > kMaxIconBytes)
            return -1;
        length += kIconHeaderBytes + bytes;
    }
    return length;
}

// Needs data to be exactly ExpectedLength(expectedSizes) bytes long. On failure icons may hold the
// ones parsed so far, so the caller must discard it.
bool ParseIcons(const QByteArray& data, uint32_t hash, const std::vector<QSize>& expectedSizes, IconList& icons) {
    const char* at = data.constData();
    if (ReadU32(at) != kMagic || ReadU32(at + 4) != hash || ReadU32(at + 8) != expectedSizes.size())
        return false;
    at += kHeaderBytes;
    for (const QSize& expected : expectedSizes) {
        const uint32_t width = ReadU32(at);
        const uint32_t height = ReadU32(at + 4);
        const uint32_t pitch = ReadU32(at + 8);
        const uint32_t size = ReadU32(at + 12);
        at += kIconHeaderBytes;
        if (width != static_cast<uint32_t>(expected.width()) || height != static_cast<uint32_t>(expected.height()))
            return false;
        QImage icon(static_cast<int>(width), static_cast<int>(height), QImage::Format_ARGB32);
        // ARGB32 rows are width x 4 bytes without padding, so these checks tie size to the
        // expected dimensions; the copy then fits the image and the next header lies where the
        // length calculation put it.
        if (icon.isNull() || pitch != static_cast<uint32_t>(icon.bytesPerLine()) ||
            static_cast<uint64_t>(pitch) * height != size || size > kMaxIconBytes)
            return false;
        std::memcpy(icon.bits(), at, size);
        at += size;
        icons.push_back(std::move(icon));
    }
    return true;
}

}  // namespace

QString IconCachePath(bool createFolder) {
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        return {};
    const QString folder = base + QStringLiteral("/Pelcaro");
    if (createFolder && !QDir().mkpath(folder))
        return {};
    return folder + QStringLiteral("/home-icons.bin");
}

bool ReadIconCache(const QString& path, uint32_t hash, const std::vector<QSize>& expectedSizes, IconList& list) {
    list.clear();
    if (path.isEmpty() || expectedSizes.empty() || expectedSizes.size() > kMaxCount)
        return false;
    const qint64 length = ExpectedLength(expectedSizes);
    QFile file(path);
    if (length < 0 || !file.open(QIODevice::ReadOnly) || file.size() != length)
        return false;
    const QByteArray data = file.readAll();
    // A read error can return fewer bytes than the file size promised.
    if (data.size() != length)
        return false;
    IconList icons;
    if (!ParseIcons(data, hash, expectedSizes, icons))
        return false;
    list = std::move(icons);
    return true;
}

void WriteIconCache(const QString& path, uint32_t hash, const IconList& list) {
    if (path.isEmpty() || list.empty() || list.size() > kMaxCount)
        return;
    QByteArray out;
    AppendU32(out, kMagic);
    AppendU32(out, hash);
    AppendU32(out, static_cast<uint32_t>(list.size()));
    for (const QImage& icon : list) {
        // Nothing has been written yet, so one unsuitable icon drops the whole write.
        if (icon.isNull() || icon.format() != QImage::Format_ARGB32)
            return;
        const auto size = static_cast<uint32_t>(icon.sizeInBytes());
        AppendU32(out, static_cast<uint32_t>(icon.width()));
        AppendU32(out, static_cast<uint32_t>(icon.height()));
        AppendU32(out, static_cast<uint32_t>(icon.bytesPerLine()));
        AppendU32(out, size);
        out.append(reinterpret_cast<const char*>(icon.constBits()), static_cast<qsizetype>(size));
    }
    QSaveFile file(path);
    // Leaving without commit discards the temporary file.
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size())
        return;
    file.commit();
}
