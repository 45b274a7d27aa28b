#include "font_folder_fixture.h"

#include <stdexcept>
#include <string>

#include "support/test_env.h"

namespace {

uint32_t BigEndian32(const std::string& data, size_t at) {
    return static_cast<uint32_t>(static_cast<unsigned char>(data[at])) << 24 |
           static_cast<uint32_t>(static_cast<unsigned char>(data[at + 1])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(data[at + 2])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(data[at + 3]));
}

}  // namespace

void LinkFont(const std::filesystem::path& folder, const std::string& name, const std::filesystem::path& target) {
    const auto link = folder / name;
    std::filesystem::create_directories(link.parent_path());
    std::filesystem::create_symlink(target, link);
}

void WriteWithCodePages(const std::filesystem::path& source, const std::filesystem::path& target, uint32_t bits) {
    std::string data = pelcaro_test::ReadFile(source);
    const size_t tables = static_cast<size_t>(static_cast<unsigned char>(data[4]) << 8 | static_cast<unsigned char>(data[5]));
    for (size_t i = 0; i < tables; ++i) {
        const size_t record = 12 + i * 16;
        if (data.compare(record, 4, "OS/2") != 0)
            continue;
        const size_t codePages = BigEndian32(data, record + 8) + 78;
        for (int k = 0; k < 4; ++k)
            data[codePages + k] = static_cast<char>(bits >> (24 - 8 * k));
        std::filesystem::create_directories(target.parent_path());
        pelcaro_test::WriteFile(target, data);
        return;
    }
    throw std::runtime_error("no OS/2 table in " + source.string());
}
