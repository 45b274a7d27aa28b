// Writes small PDF files for tests: pages with text and images, an outline, Info texts,
// passwords, and a damaged cross-reference table on request.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace pelcaro_test {

struct TestText {
    float x = 72;
    float y = 720;
    float size = 12;
    std::string text;  // ASCII, drawn in Helvetica
};

struct TestImage {
    float x = 72;
    float y = 72;
    float width = 100;
    float height = 100;
    int pixelWidth = 4;
    int pixelHeight = 4;
    uint32_t rgb = 0xFF0000;
    int alpha = 255;  // below 255 adds a soft mask of that value
};

struct TestPage {
    float width = 612;
    float height = 792;
    int rotate = 0;
    std::vector<TestText> texts;
    std::vector<TestImage> images;
    std::string extraContent;  // raw content-stream operators appended after the rest
};

struct TestOutlineItem {
    std::string title;
    int page = 0;
    std::vector<TestOutlineItem> kids;
};

enum class TestCipher { Rc4_128, Aes128, Aes256 };

class PdfBuilder {
public:
    PdfBuilder& AddPage(TestPage page);
    PdfBuilder& AddPages(int count);
    PdfBuilder& SetOutline(std::vector<TestOutlineItem> items);
    PdfBuilder& SetInfo(const std::string& key, const std::string& value);
    PdfBuilder& SetXmp(const std::string& packet);
    PdfBuilder& SetPasswords(const std::string& user, const std::string& owner, TestCipher cipher = TestCipher::Aes256,
                             bool allowPrint = true, bool allowCopy = true);

    std::string Bytes() const;
    std::filesystem::path WriteTo(const std::filesystem::path& path) const;

private:
    std::string PlainBytes() const;

    std::vector<TestPage> pages_;
    std::vector<TestOutlineItem> outline_;
    std::vector<std::pair<std::string, std::string>> info_;
    std::string xmp_;
    bool encrypt_ = false;
    std::string user_;
    std::string owner_;
    TestCipher cipher_ = TestCipher::Aes256;
    bool allowPrint_ = true;
    bool allowCopy_ = true;
};

// The same file with its cross-reference offsets shifted so that a reader has to repair it.
std::string BreakXref(const std::string& pdf);

}  // namespace pelcaro_test
