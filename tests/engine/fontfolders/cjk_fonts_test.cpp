// The CJK data package, the Chinese face preferences, and the faces MuPDF gets for
// Simplified-Chinese fonts that are not embedded.
#include <gtest/gtest.h>

#include <zlib.h>

#include <string>
#include <vector>

#include "font_loading.h"
#include "core/fonts/chinese_font_preference.h"
#include "pdf-extensions/cjk_package.h"
#include "support/test_env.h"

namespace {

struct PackageEntry {
    std::string name;
    std::string data;
    bool compressed;
};

void Put32(std::string& out, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out[at + i] = static_cast<char>(value >> (8 * i));
}

// A package with its directory after the entries' data.
std::string Package(const std::vector<PackageEntry>& entries, uint32_t recordSize = 80) {
    std::string file(20, '\0');
    file.replace(0, 4, "FXFC");
    std::vector<std::pair<uint32_t, uint32_t>> stored;
    for (const PackageEntry& entry : entries) {
        std::string data = entry.data;
        if (entry.compressed) {
            uLongf size = compressBound(static_cast<uLong>(data.size()));
            std::string packed(size, '\0');
            compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
                     static_cast<uLong>(data.size()));
            data = packed.substr(0, size);
        }
        stored.emplace_back(static_cast<uint32_t>(file.size()), static_cast<uint32_t>(data.size()));
        file += data;
    }
    Put32(file, 8, static_cast<uint32_t>(entries.size()));
    Put32(file, 12, recordSize);
    Put32(file, 16, static_cast<uint32_t>(file.size()));
    for (size_t i = 0; i < entries.size(); ++i) {
        std::string record(recordSize, '\0');
        record.replace(0, entries[i].name.size(), entries[i].name);
        Put32(record, 64, stored[i].first);
        Put32(record, 68, stored[i].second);
        record[72] = entries[i].compressed ? 1 : 0;
        file += record;
    }
    return file;
}

std::unique_ptr<pdsdk::CjkPackage> OpenPackage(const std::string& bytes) {
    const auto path = pelcaro_test::NewTempFolder("cjk") / "FPDFCJK.BIN";
    pelcaro_test::WriteFile(path, bytes);
    return pdsdk::CjkPackage::Open(path);
}

TEST(CjkPackage, ReadsPlainAndCompressedEntriesByNameInAnyCase) {
    const std::string cmap(5000, 'c');
    auto package = OpenPackage(Package({{"GB-EUC-H", "plain data", false}, {"UniGB-UCS2-H", cmap, true}}));
    ASSERT_TRUE(package);
    const auto plain = package->ReadEntry("gb-euc-h");
    ASSERT_TRUE(plain);
    EXPECT_EQ(std::string(plain->begin(), plain->end()), "plain data");
    const auto inflated = package->ReadEntry("UNIGB-UCS2-H");
    ASSERT_TRUE(inflated);
    EXPECT_EQ(std::string(inflated->begin(), inflated->end()), cmap);
    EXPECT_FALSE(package->ReadEntry("Adobe-Japan1-UCS2"));
}

TEST(CjkPackage, RefusesFilesOutsideTheFormat) {
    std::string foreign = Package({{"A", "x", false}});
    foreign[0] = 'X';
    std::string directoryPastEnd = Package({{"A", "x", false}});
    Put32(directoryPastEnd, 8, 1000);
    std::string dataPastEnd = Package({{"A", "x", false}});
    Put32(dataPastEnd, dataPastEnd.size() - 80 + 68, 1u << 30);
    std::string brokenFlate = Package({{"A", "data", true}});
    brokenFlate[20] ^= 0x55;

    EXPECT_FALSE(OpenPackage(foreign));
    EXPECT_FALSE(OpenPackage(Package({{"A", "x", false}}, 129)));  // records above 128 bytes
    EXPECT_FALSE(OpenPackage(Package({{"A", "x", false}}, 72)));
    EXPECT_FALSE(OpenPackage(directoryPastEnd));
    EXPECT_FALSE(OpenPackage("FXFC"));
    EXPECT_FALSE(pdsdk::CjkPackage::Open("/no/such/FPDFCJK.BIN"));
    auto truncated = OpenPackage(dataPastEnd);
    ASSERT_TRUE(truncated);
    EXPECT_FALSE(truncated->ReadEntry("A"));
    auto broken = OpenPackage(brokenFlate);
    ASSERT_TRUE(broken);
    EXPECT_FALSE(broken->ReadEntry("A"));
}

TEST(CjkPackage, EntryThatInflatesPastAnyRealSizeIsRefused) {
    // 17 MiB of zeros compress to some 17 KB: more than any real entry once inflated.
    const std::string bomb(size_t{17} << 20, '\0');
    auto package = OpenPackage(Package({{"Bomb", bomb, true}, {"UniGB-UCS2-H", "cmap", true}}));
    ASSERT_TRUE(package);
    EXPECT_FALSE(package->ReadEntry("Bomb"));
    const auto sane = package->ReadEntry("UniGB-UCS2-H");
    ASSERT_TRUE(sane) << "the package still serves its other entries";
    EXPECT_EQ(std::string(sane->begin(), sane->end()), "cmap");
}

TEST(CjkPackage, IsLookedForBesideTheProgram) {
    const auto path = pdsdk::CjkPackagePath();
    EXPECT_EQ(path.filename(), "FPDFCJK.BIN");
    EXPECT_EQ(path.parent_path(), pelcaro_test::BinaryDir() / "tests/engine/fontfolders");
}

struct PreferenceCase {
    std::string requested;
    int weight;
    int pitchAndFamily;
    std::string expected;
};

TEST(ChineseFacePreference, ChoosesTheFaceToAskFor) {
    const std::string yaHei = std::string(pdsdk::kFaceYaHei);
    const PreferenceCase cases[] = {
        {"", 700, 0, "SimHei"},
        {"", 700, 0x10, "SimSun"},
        {"", 400, 0, "SimSun"},
        {"Microsoft YaHei UI", 400, 0, yaHei},
        {"\xCE\xA2\xC8\xED\xD1\xC5\xBA\xDA", 400, 0, yaHei},  // 微软雅黑 in GBK
        {"DengXian Light", 400, 0, "DengXian"},
        {"MySimSunExtra", 700, 0, "SimSun"},
        {"\xBA\xDA\xCC\xE5", 400, 0, "SimHei"},  // 黑体 in GBK
        {"\xE5\xB9\xBC\xE5\x9C\x86", 400, 0, "YouYuan"},  // 幼圆 in UTF-8
        {"Unknown", 700, 0, "SimHei"},
        {"Unknown", 400, 0, "SimSun"},
        {"KaiTi_GB2312", 400, 0, "AR PL KaiTi"},
        {"\xBF\xAC\xCC\xE5", 400, 0, "AR PL KaiTi"},  // 楷体 in GBK: the face found before
        {"FangSong", 400, 0, "SimSun"},                // no FangSong face installed
    };
    int searches = 0;
    pdsdk::ChineseFacePreference preference([&](std::string_view english, std::string_view) {
        ++searches;
        return english == "KaiTi" ? std::string("AR PL KaiTi") : std::string();
    });
    for (const PreferenceCase& c : cases)
        EXPECT_EQ(preference.Choose(c.requested, c.weight, c.pitchAndFamily), c.expected) << c.requested;
    EXPECT_EQ(searches, 2);  // KaiTi and FangSong are each searched once
}

std::string ChineseFont(const std::string& baseFont, int flags) {
    return "<< /Type /Font /Subtype /Type0 /BaseFont /" + baseFont +
           " /Encoding /UniGB-UCS2-H /DescendantFonts [<< /Type /Font /Subtype /CIDFontType0 /BaseFont /" + baseFont +
           " /CIDSystemInfo << /Registry (Adobe) /Ordering (GB1) /Supplement 2 >> /FontDescriptor << /Type "
           "/FontDescriptor /FontName /" + baseFont + " /Flags " + std::to_string(flags) +
           " /FontBBox [0 -200 1000 900] /ItalicAngle 0 /Ascent 880 /Descent -120 /CapHeight 700 /StemV 80 >> >>] >>";
}

TEST(ChineseFaces, NotEmbeddedSimplifiedChineseFontsGetInstalledFaces) {
    constexpr int kSymbolic = 4;
    constexpr int kSerif = 2;
    const std::string pdf = PdfWithFonts({ChineseFont("SimSun", kSymbolic | kSerif), ChineseFont("SimHei", kSymbolic),
                                          ChineseFont("#CB#CE#CC#E5", kSymbolic),  // 宋体 in GBK
                                          ChineseFont("SimHei,Bold", kSymbolic)});
    EXPECT_EQ(LoadedFaceName(pdf, 4), "Noto Serif CJK SC Regular");
    EXPECT_EQ(LoadedFaceName(pdf, 5), "Noto Sans CJK SC Regular");
    EXPECT_EQ(LoadedFaceName(pdf, 6), "Noto Serif CJK SC Regular");
    EXPECT_EQ(LoadedFaceName(pdf, 7), "Noto Sans CJK SC Bold");
}

}  // namespace
