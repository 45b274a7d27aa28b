/*
 * Makes font files for the tests, either by linking installed fonts or by patching copies of them.
 * Both patching functions read the whole file into memory, find one table through the TrueType
 * table directory, overwrite bytes there and write the result out, creating the parent folder
 * first. No patch changes the length of the data, so the offsets stored in the file still point to
 * the right places.
 */
#include "font_folder_fixture.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "support/test_env.h"

namespace {

// The casts through unsigned char matter where char is signed: a byte such as 0x80 would otherwise
// be sign-extended and set the higher bits too. The caller must make sure that four bytes follow
// at.
uint32_t BigEndian32(const std::string& data, size_t at) {
    return static_cast<uint32_t>(static_cast<unsigned char>(data[at])) << 24 |
           static_cast<uint32_t>(static_cast<unsigned char>(data[at + 1])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(data[at + 2])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(data[at + 3]));
}

uint16_t BigEndian16(const std::string& data, size_t at) {
    return static_cast<uint16_t>(static_cast<unsigned char>(data[at]) << 8 | static_cast<unsigned char>(data[at + 1]));
}

// The offset of the table named tag inside a TrueType file.
size_t TableOffset(const std::string& data, const char* tag) {
    const size_t tables = BigEndian16(data, 4);
    for (size_t i = 0; i < tables; ++i) {
        // The directory follows a 12-byte header with 16 bytes per table: tag, checksum, offset,
        // length. For i = 2 the record is at 44 and the table's offset is read at 52.
        const size_t record = 12 + i * 16;
        if (data.compare(record, 4, tag) == 0)
            return BigEndian32(data, record + 8);
    }
    // Throwing stops the fixture before it can patch bytes at a meaningless position.
    throw std::runtime_error(std::string("no ") + tag + " table");
}

// text as the name table stores it for Windows platforms: UTF-16 big-endian (ASCII only).
std::string Utf16BigEndian(const std::string& text) {
    std::string out;
    for (const char c : text) {
        // A zero high byte goes before each character, so "De" becomes 00 44 00 65.
        out += '\0';
        out += c;
    }
    return out;
}

// Replaces only matches that lie wholly inside [begin, end), and goes on after the inserted text
// so that it is not searched again. end stays right only while from and to have the same length.
void ReplaceAll(std::string& data, size_t begin, size_t end, const std::string& from, const std::string& to) {
    for (size_t at = data.find(from, begin); at != std::string::npos && at + from.size() <= end;
         at = data.find(from, at + to.size()))
        data.replace(at, from.size(), to);
}

}  // namespace

void LinkFont(const std::filesystem::path& folder, const std::string& name, const std::filesystem::path& target) {
    const auto link = folder / name;
    std::filesystem::create_directories(link.parent_path());
    std::filesystem::create_symlink(target, link);
}

void WriteWithCodePages(const std::filesystem::path& source, const std::filesystem::path& target, uint32_t bits) {
    std::string data = pelcaro_test::ReadFile(source);
    // ulCodePageRange1, the first 32 code-page bits, is 78 bytes into the OS/2 table.
    const size_t codePages = TableOffset(data, "OS/2") + 78;
    // Writes the highest byte first: bits 18 and 31 together are 0x80040000, stored as 80 04 00
    // 00.
    for (int k = 0; k < 4; ++k)
        data[codePages + k] = static_cast<char>(bits >> (24 - 8 * k));
    std::filesystem::create_directories(target.parent_path());
    pelcaro_test::WriteFile(target, data);
}

void WriteWithNameReplaced(const std::filesystem::path& source, const std::filesystem::path& target,
                           const std::string& from, const std::string& to) {
    // A different length would shift the strings and every table after them away from their
    // recorded offsets.
    if (from.size() != to.size())
        throw std::invalid_argument("names of different lengths");
    std::string data = pelcaro_test::ReadFile(source);
    const size_t table = TableOffset(data, "name");
    const size_t strings = table + BigEndian16(data, table + 4);
    // Finds the end of the furthest string any record points to, so that the replacement cannot
    // reach into other tables. Records are 12 bytes long, with the string's length at 8 and its
    // offset at 10. Without records the range is empty.
    size_t end = strings;
    for (size_t i = 0, count = BigEndian16(data, table + 2); i < count; ++i) {
        const size_t record = table + 6 + i * 12;
        end = std::max(end, strings + BigEndian16(data, record + 10) + BigEndian16(data, record + 8));
    }
    // The table can hold the same name in single-byte and in UTF-16 form, so both are replaced.
    ReplaceAll(data, strings, end, from, to);
    ReplaceAll(data, strings, end, Utf16BigEndian(from), Utf16BigEndian(to));
    std::filesystem::create_directories(target.parent_path());
    pelcaro_test::WriteFile(target, data);
}
