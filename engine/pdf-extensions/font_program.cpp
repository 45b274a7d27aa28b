#include "pdf-extensions/font_program.h"

#include <algorithm>
#include <map>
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
        return offset <= sfnt.size() && length <= sfnt.size() - offset ? sfnt.substr(offset, length) : std::string_view();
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
            while (++at < top.size() && (static_cast<uint8_t>(top[at]) & 0x0F) != 0x0F && (static_cast<uint8_t>(top[at]) >> 4) != 0x0F) {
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

namespace glyph_subset {

constexpr size_t kHeadLength = 54;
constexpr size_t kHeadChecksumAdjustment = 8;
constexpr size_t kHeadLocaFormat = 50;
constexpr size_t kMaxpGlyphCount = 4;
constexpr size_t kHheaMetricCount = 34;
constexpr size_t kPostHeader = 32;
constexpr uint32_t kChecksumMagic = 0xB1B0AFBA;
constexpr uint32_t kPostVersion3 = 0x00030000;
constexpr uint32_t kTrueTypeVersion = 0x00010000;

// Component flags of a composite glyph.
constexpr uint16_t kArgsAreWords = 0x0001;
constexpr uint16_t kHasScale = 0x0008;
constexpr uint16_t kMoreComponents = 0x0020;
constexpr uint16_t kHasXYScale = 0x0040;
constexpr uint16_t kHasTwoByTwo = 0x0080;

// Tables a PDF reader may use from an embedded TrueType program; the rest (layout, kerning,
// bitmaps, signatures) only serves text shaping and screen hinting outside a PDF.
constexpr std::string_view kKeptTables[] = {"OS/2", "cmap", "cvt ", "fpgm", "glyf", "head", "hhea",
                                            "hmtx", "loca", "maxp", "name", "post", "prep"};

void Write16(std::string& s, size_t at, uint16_t value) {
    s[at] = static_cast<char>(value >> 8);
    s[at + 1] = static_cast<char>(value & 0xFF);
}

void Write32(std::string& s, size_t at, uint32_t value) {
    Write16(s, at, static_cast<uint16_t>(value >> 16));
    Write16(s, at + 2, static_cast<uint16_t>(value & 0xFFFF));
}

void Append32(std::string& s, uint32_t value) {
    s.append(4, '\0');
    Write32(s, s.size() - 4, value);
}

void Append16(std::string& s, uint16_t value) {
    s.append(2, '\0');
    Write16(s, s.size() - 2, value);
}

uint32_t Checksum(std::string_view data) {
    uint32_t sum = 0;
    for (size_t at = 0; at < data.size(); at += 4) {
        uint32_t word = 0;
        for (size_t b = 0; b < 4; ++b)
            word = word << 8 | (at + b < data.size() ? static_cast<uint8_t>(data[at + b]) : 0u);
        sum += word;
    }
    return sum;
}

std::map<std::string, std::string_view> ReadTables(std::string_view face) {
    std::map<std::string, std::string_view> tables;
    if (face.size() < kSfntHeader)
        return tables;
    const size_t count = Big16(face, 4);
    if (kSfntHeader + count * kTableRecord > face.size())
        return {};
    for (size_t i = 0; i < count; ++i) {
        const size_t record = kSfntHeader + i * kTableRecord;
        const size_t offset = Big32(face, record + 8);
        const size_t length = Big32(face, record + 12);
        if (offset > face.size() || length > face.size() - offset)
            return {};
        tables.emplace(std::string(face.substr(record, 4)), face.substr(offset, length));
    }
    return tables;
}

// The outlines of one glyph in 'glyf', found through 'loca'.
class GlyphTable {
public:
    GlyphTable(std::string_view glyf, std::string_view loca, bool longOffsets, size_t count)
        : glyf_(glyf), loca_(loca), long_(longOffsets), count_(count) {}

    bool Valid() const { return loca_.size() >= (count_ + 1) * (long_ ? 4 : 2); }

    std::string_view Glyph(size_t index) const {
        if (index >= count_)
            return {};
        const size_t from = Offset(index), to = Offset(index + 1);
        return from <= to && to <= glyf_.size() ? glyf_.substr(from, to - from) : std::string_view();
    }

    // The glyphs a composite glyph places; none for a simple or damaged one.
    std::vector<uint16_t> Components(size_t index) const {
        std::vector<uint16_t> parts;
        const std::string_view glyph = Glyph(index);
        if (glyph.size() < 10 || static_cast<int16_t>(Big16(glyph, 0)) >= 0)
            return parts;
        size_t at = 10;
        uint16_t flags = kMoreComponents;
        while ((flags & kMoreComponents) && at + 4 <= glyph.size()) {
            flags = Big16(glyph, at);
            parts.push_back(Big16(glyph, at + 2));
            at += 4 + ((flags & kArgsAreWords) ? 4 : 2);
            if (flags & kHasScale)
                at += 2;
            else if (flags & kHasXYScale)
                at += 4;
            else if (flags & kHasTwoByTwo)
                at += 8;
        }
        return parts;
    }

private:
    size_t Offset(size_t index) const { return long_ ? Big32(loca_, index * 4) : size_t{Big16(loca_, index * 2)} * 2; }

    std::string_view glyf_;
    std::string_view loca_;
    bool long_;
    size_t count_;
};

// The glyphs asked for, glyph 0 and every component they are built of.
std::set<uint16_t> Closure(const GlyphTable& table, const std::set<uint16_t>& glyphs, size_t count) {
    std::set<uint16_t> kept{0};
    std::vector<uint16_t> pending(glyphs.begin(), glyphs.end());
    while (!pending.empty()) {
        const uint16_t glyph = pending.back();
        pending.pop_back();
        if (glyph >= count || !kept.insert(glyph).second)
            continue;
        for (const uint16_t part : table.Components(glyph))
            pending.push_back(part);
    }
    return kept;
}

// Horizontal metrics with the entries of the glyphs left out set to zero; the last full
// entry stays, since its advance serves every glyph after it.
std::string TrimmedMetrics(std::string_view hmtx, size_t metricCount, size_t glyphCount,
                           const std::set<uint16_t>& kept) {
    std::string out(hmtx);
    for (size_t glyph = 0; glyph < glyphCount; ++glyph) {
        if (kept.count(static_cast<uint16_t>(glyph)))
            continue;
        const bool full = glyph + 1 < metricCount;
        const size_t at = glyph < metricCount ? glyph * 4 : metricCount * 4 + (glyph - metricCount) * 2;
        const size_t size = glyph < metricCount ? (full ? 4 : 0) : 2;
        if (at + size <= out.size())
            std::fill_n(out.begin() + static_cast<std::ptrdiff_t>(at), size, '\0');
    }
    return out;
}

std::string Assemble(const std::map<std::string, std::string>& tables) {
    const auto count = static_cast<uint16_t>(tables.size());
    uint16_t power = 1, selector = 0;
    while (power * 2 <= count) {
        power = static_cast<uint16_t>(power * 2);
        ++selector;
    }
    std::string out;
    Append32(out, kTrueTypeVersion);
    Append16(out, count);
    Append16(out, static_cast<uint16_t>(power * kTableRecord));
    Append16(out, selector);
    Append16(out, static_cast<uint16_t>(count * kTableRecord - power * kTableRecord));
    size_t offset = kSfntHeader + count * kTableRecord;
    for (const auto& [tag, data] : tables) {
        out += tag;
        Append32(out, Checksum(data));
        Append32(out, static_cast<uint32_t>(offset));
        Append32(out, static_cast<uint32_t>(data.size()));
        offset += (data.size() + 3) & ~size_t{3};
    }
    size_t headAt = 0;
    for (const auto& [tag, data] : tables) {
        if (tag == "head")
            headAt = out.size();
        out += data;
        out.resize((out.size() + 3) & ~size_t{3}, '\0');
    }
    Write32(out, headAt + kHeadChecksumAdjustment, kChecksumMagic - Checksum(out));
    return out;
}

}  // namespace glyph_subset

std::optional<std::vector<uint8_t>> SubsetTrueTypeGlyphs(std::string_view face, const std::set<uint16_t>& glyphs) {
    using namespace glyph_subset;
    if (face.size() < kSfntHeader || (Big32(face, 0) != kTrueTypeVersion && face.substr(0, 4) != "true"))
        return std::nullopt;
    const std::map<std::string, std::string_view> tables = ReadTables(face);
    const auto table = [&tables](const char* tag) {
        const auto found = tables.find(tag);
        return found == tables.end() ? std::string_view() : found->second;
    };
    const std::string_view head = table("head"), maxp = table("maxp"), hhea = table("hhea");
    if (head.size() < kHeadLength || maxp.size() < kMaxpGlyphCount + 2 || hhea.size() < kHheaMetricCount + 2)
        return std::nullopt;
    const size_t glyphCount = Big16(maxp, kMaxpGlyphCount);
    const GlyphTable outlines(table("glyf"), table("loca"), Big16(head, kHeadLocaFormat) != 0, glyphCount);
    if (table("glyf").empty() || !outlines.Valid())
        return std::nullopt;
    const std::set<uint16_t> kept = Closure(outlines, glyphs, glyphCount);

    std::string glyf, loca;
    for (size_t glyph = 0; glyph < glyphCount; ++glyph) {
        Append32(loca, static_cast<uint32_t>(glyf.size()));
        if (kept.count(static_cast<uint16_t>(glyph))) {
            glyf += outlines.Glyph(glyph);
            glyf.resize((glyf.size() + 3) & ~size_t{3}, '\0');
        }
    }
    Append32(loca, static_cast<uint32_t>(glyf.size()));

    std::map<std::string, std::string> written;
    for (const std::string_view tag : kKeptTables) {
        const std::string_view data = table(std::string(tag).c_str());
        if (!data.empty())
            written.emplace(tag, data);
    }
    written["glyf"] = std::move(glyf);
    written["loca"] = std::move(loca);
    std::string& newHead = written["head"];
    Write32(newHead, kHeadChecksumAdjustment, 0);
    Write16(newHead, kHeadLocaFormat, 1);
    if (const auto hmtx = written.find("hmtx"); hmtx != written.end())
        hmtx->second = TrimmedMetrics(hmtx->second, Big16(hhea, kHheaMetricCount), glyphCount, kept);
    if (const auto post = written.find("post"); post != written.end()) {
        // Version 3 names no glyph: the names of the whole face are the largest part of it.
        if (post->second.size() >= kPostHeader) {
            post->second.resize(kPostHeader);
            Write32(post->second, 0, kPostVersion3);
        } else {
            written.erase(post);
        }
    }
    const std::string out = Assemble(written);
    return std::vector<uint8_t>(out.begin(), out.end());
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
