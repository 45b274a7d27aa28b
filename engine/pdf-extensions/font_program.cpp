#include "pdf-extensions/font_program.h"

#include <string>

namespace pdsdk {

namespace {

constexpr size_t kSfntHeader = 12;
constexpr size_t kTableRecord = 16;

uint32_t Big32(std::string_view s, size_t at) {
    const auto* p = reinterpret_cast<const uint8_t*>(s.data() + at);
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

uint16_t Big16(std::string_view s, size_t at) {
    const auto* p = reinterpret_cast<const uint8_t*>(s.data() + at);
    return static_cast<uint16_t>(p[0] << 8 | p[1]);
}

void PutBig32(std::vector<uint8_t>& out, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (24 - 8 * i));
}

FontProgramKind SfntKind(std::string_view version) {
    if (version == std::string_view("\0\1\0\0", 4) || version == "true")
        return FontProgramKind::kTrueType;
    if (version == "OTTO")
        return FontProgramKind::kOpenTypeCff;
    return FontProgramKind::kNone;
}

// The data of an sfnt's table with the tag; empty when it has none or it lies outside.
std::string_view SfntTable(std::string_view sfnt, std::string_view tag) {
    if (sfnt.size() < kSfntHeader)
        return {};
    const size_t tables = Big16(sfnt, 4);
    for (size_t i = 0; i < tables && kSfntHeader + (i + 1) * kTableRecord <= sfnt.size(); ++i) {
        const size_t record = kSfntHeader + i * kTableRecord;
        if (sfnt.substr(record, 4) != tag)
            continue;
        const size_t offset = Big32(sfnt, record + 8);
        const size_t length = Big32(sfnt, record + 12);
        return offset <= sfnt.size() && length <= sfnt.size() - offset ? sfnt.substr(offset, length)
                                                                       : std::string_view();
    }
    return {};
}

// The data of the first element of the CFF INDEX at offset, and where the INDEX ends.
bool FirstOfIndex(std::string_view cff, size_t offset, std::string_view* first, size_t* end) {
    if (offset + 3 > cff.size())
        return false;
    const size_t count = Big16(cff, offset);
    const size_t offSize = static_cast<uint8_t>(cff[offset + 2]);
    if (count == 0 || offSize < 1 || offSize > 4 || offset + 3 + (count + 1) * offSize > cff.size())
        return false;
    const auto entry = [&](size_t i) {
        size_t value = 0;
        for (size_t b = 0; b < offSize; ++b)
            value = value << 8 | static_cast<uint8_t>(cff[offset + 3 + i * offSize + b]);
        return value;
    };
    const size_t data = offset + 3 + (count + 1) * offSize - 1;  // offsets count from 1
    const size_t from = entry(0), to = entry(1), last = entry(count);
    if (from > to || data + last > cff.size())
        return false;
    *first = cff.substr(data + from, to - from);
    *end = data + last;
    return true;
}

// True when the OpenType file's CFF outlines are CID-keyed (its Top DICT opens with ROS): the
// glyphs answer to the font's own character collection, which no simple font reaches and
// which Chinese, Japanese and Korean fonts of the engine do not use.
bool HasCidKeyedCff(std::string_view sfnt) {
    const std::string_view cff = SfntTable(sfnt, "CFF ");
    if (cff.size() < 4)
        return false;
    std::string_view name, top;
    size_t afterNames = 0, afterTop = 0;
    if (!FirstOfIndex(cff, static_cast<uint8_t>(cff[2]), &name, &afterNames) ||
        !FirstOfIndex(cff, afterNames, &top, &afterTop))
        return false;
    // Skip the operands of the first operator, then read it.
    size_t at = 0;
    while (at < top.size()) {
        const uint8_t b = static_cast<uint8_t>(top[at]);
        if (b <= 21)
            return b == 12 && at + 1 < top.size() && static_cast<uint8_t>(top[at + 1]) == 30;
        if (b == 28)
            at += 3;
        else if (b == 29)
            at += 5;
        else if (b == 30) {
            while (++at < top.size() && (static_cast<uint8_t>(top[at]) & 0x0F) != 0x0F &&
                   (static_cast<uint8_t>(top[at]) >> 4) != 0x0F) {
            }
            ++at;
        } else if (b >= 247 && b <= 254)
            at += 2;
        else
            ++at;
    }
    return false;
}

// The kind of an sfnt's outlines, kNone for CID-keyed CFF outlines.
FontProgramKind OutlineKind(std::string_view sfnt) {
    const FontProgramKind kind = SfntKind(sfnt.substr(0, 4));
    return kind == FontProgramKind::kOpenTypeCff && HasCidKeyedCff(sfnt) ? FontProgramKind::kNone : kind;
}

// One face of a collection as a file of its own: its table directory and its tables, laid
// out one after the other (the tables of a collection lie anywhere in the file).
FontProgram FaceOfCollection(std::string_view file, int faceIndex) {
    FontProgram program;
    if (file.size() < kSfntHeader || faceIndex < 0 || static_cast<uint32_t>(faceIndex) >= Big32(file, 8) ||
        12 + 4 * static_cast<size_t>(faceIndex) + 4 > file.size())
        return program;
    const size_t face = Big32(file, 12 + 4 * static_cast<size_t>(faceIndex));
    if (face + kSfntHeader > file.size())
        return program;
    const FontProgramKind kind = SfntKind(file.substr(face, 4));
    const size_t tables = Big16(file, face + 4);
    const size_t directory = kSfntHeader + tables * kTableRecord;
    if (kind == FontProgramKind::kNone || face + directory > file.size())
        return program;
    std::vector<uint8_t> out(file.begin() + static_cast<std::ptrdiff_t>(face),
                             file.begin() + static_cast<std::ptrdiff_t>(face + directory));
    for (size_t i = 0; i < tables; ++i) {
        const size_t record = kSfntHeader + i * kTableRecord;
        const size_t offset = Big32(file, face + record + 8);
        const size_t length = Big32(file, face + record + 12);
        if (offset > file.size() || length > file.size() - offset)
            return program;
        PutBig32(out, record + 8, static_cast<uint32_t>(out.size()));
        out.insert(out.end(), file.begin() + static_cast<std::ptrdiff_t>(offset),
                   file.begin() + static_cast<std::ptrdiff_t>(offset + length));
        out.resize((out.size() + 3) & ~size_t{3}, 0);
    }
    program.kind = OutlineKind(std::string_view(reinterpret_cast<const char*>(out.data()), out.size()));
    if (program.kind != FontProgramKind::kNone)
        program.bytes = std::move(out);
    return program;
}

// The segments of a .pfb file: 0x80, a type (1 text, 2 binary, 3 end) and a little-endian
// length. The text before the first binary segment is the clear-text part, the binary
// segments the encrypted part, the text after them the trailer.
FontProgram Type1OfPfb(std::string_view file) {
    FontProgram program;
    size_t at = 0;
    int part = 0;
    while (at + 2 <= file.size() && static_cast<uint8_t>(file[at]) == 0x80) {
        const uint8_t type = static_cast<uint8_t>(file[at + 1]);
        if (type == 3)
            break;
        if (at + 6 > file.size())
            return {};
        const auto* p = reinterpret_cast<const uint8_t*>(file.data() + at + 2);
        const size_t length = uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
        at += 6;
        if (length > file.size() - at || (type != 1 && type != 2))
            return {};
        if (type == 2)
            part = 1;
        else if (part == 1)
            part = 2;
        program.bytes.insert(program.bytes.end(), file.begin() + static_cast<std::ptrdiff_t>(at),
                             file.begin() + static_cast<std::ptrdiff_t>(at + length));
        program.type1Lengths[part] += length;
        at += length;
    }
    if (program.type1Lengths[0] == 0 || program.type1Lengths[1] == 0)
        return {};
    program.kind = FontProgramKind::kType1;
    return program;
}

}  // namespace

FontProgram ReadFontProgram(std::string_view file, int faceIndex) {
    if (file.size() < 4)
        return {};
    if (file.substr(0, 4) == "ttcf")
        return FaceOfCollection(file, faceIndex);
    if (static_cast<uint8_t>(file[0]) == 0x80 && file[1] == 1)
        return Type1OfPfb(file);
    FontProgram program;
    program.kind = faceIndex == 0 ? OutlineKind(file) : FontProgramKind::kNone;
    if (program.kind != FontProgramKind::kNone)
        program.bytes.assign(file.begin(), file.end());
    return program;
}

std::string SubsetTag(const std::set<uint16_t>& glyphs) {
    constexpr uint32_t kOffsetBasis = 2166136261u;
    constexpr uint32_t kPrime = 16777619u;
    constexpr int kLetters = 26;
    uint32_t hash = kOffsetBasis;
    for (const uint16_t glyph : glyphs) {
        hash = (hash ^ (glyph & 0xFF)) * kPrime;
        hash = (hash ^ (glyph >> 8)) * kPrime;
    }
    std::string tag;
    for (int i = 0; i < 6; ++i) {
        tag += static_cast<char>('A' + hash % kLetters);
        hash /= kLetters;
    }
    return tag;
}

}  // namespace pdsdk
