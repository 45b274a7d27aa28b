#include "pdf-extensions/font_program.h"

#include <cstdint>
#include <vector>

#include "sdk/mupdf_guard.h"

namespace pdsdk {
namespace {

uint32_t ReadU32(std::string_view data, size_t at) {
    const auto* p = reinterpret_cast<const unsigned char*>(data.data()) + at;
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

uint16_t ReadU16(std::string_view data, size_t at) {
    const auto* p = reinterpret_cast<const unsigned char*>(data.data()) + at;
    return static_cast<uint16_t>((p[0] << 8) | p[1]);
}

void AppendU32(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((v >> shift) & 0xFF);
}

bool Fits(std::string_view data, uint64_t at, uint64_t length) {
    return at <= data.size() && length <= data.size() - at;
}

struct TableRecord {
    uint32_t tag;
    uint32_t checksum;
    uint32_t offset;
    uint32_t length;
};

}  // namespace

std::string ExtractCollectionFace(std::string_view collection, int faceIndex) {
    constexpr size_t kHeaderSize = 12;
    constexpr size_t kRecordSize = 16;
    if (faceIndex < 0 || !Fits(collection, 0, kHeaderSize) || collection.substr(0, 4) != "ttcf")
        return {};
    const uint32_t faceCount = ReadU32(collection, 8);
    if (static_cast<uint32_t>(faceIndex) >= faceCount || !Fits(collection, kHeaderSize + 4ull * faceIndex, 4))
        return {};
    const uint32_t faceOffset = ReadU32(collection, kHeaderSize + 4ull * faceIndex);
    if (!Fits(collection, faceOffset, kHeaderSize))
        return {};
    const uint16_t tableCount = ReadU16(collection, faceOffset + 4);
    if (!Fits(collection, faceOffset + kHeaderSize, uint64_t{tableCount} * kRecordSize))
        return {};

    std::vector<TableRecord> tables;
    tables.reserve(tableCount);
    for (uint16_t i = 0; i < tableCount; ++i) {
        const size_t at = faceOffset + kHeaderSize + size_t{i} * kRecordSize;
        TableRecord record{ReadU32(collection, at), ReadU32(collection, at + 4), ReadU32(collection, at + 8),
                           ReadU32(collection, at + 12)};
        if (!Fits(collection, record.offset, record.length))
            return {};
        tables.push_back(record);
    }

    std::string font(collection.substr(faceOffset, kHeaderSize));
    uint64_t dataOffset = kHeaderSize + uint64_t{tableCount} * kRecordSize;
    for (const TableRecord& table : tables) {
        AppendU32(font, table.tag);
        AppendU32(font, table.checksum);
        AppendU32(font, static_cast<uint32_t>(dataOffset));
        AppendU32(font, table.length);
        dataOffset += (uint64_t{table.length} + 3) & ~uint64_t{3};
    }
    for (const TableRecord& table : tables) {
        font.append(collection, table.offset, table.length);
        font.append((4 - table.length % 4) % 4, '\0');
    }
    return font;
}

std::string EmbeddableProgram(fz_context* ctx, fz_font* font, int faceIndex) {
    fz_buffer* buffer = font ? font->buffer : nullptr;
    if (!buffer)
        return {};
    unsigned char* data = nullptr;
    size_t size = 0;
    if (!TryMu(ctx, [&] { size = fz_buffer_storage(ctx, buffer, &data); }) || !data || size == 0)
        return {};
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (bytes.substr(0, 4) == "ttcf")
        return ExtractCollectionFace(bytes, faceIndex);
    return std::string(bytes);
}

}  // namespace pdsdk
