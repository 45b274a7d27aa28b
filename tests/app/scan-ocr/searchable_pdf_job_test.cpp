// The searchable-PDF job on image-only pages made here, checked with poppler's tools.
#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "IPDF_Page.h"
#include "IPDF_PageObject.h"
#include "IPDF_Progress.h"
#include "pdsdk.h"
#include "ocr_fixture_pages.h"
#include "scan-ocr/ScanPageImage.h"
#include "scan-ocr/SearchablePdfJob.h"
#include "support/engine_handles.h"
#include "support/test_env.h"
#include "support/tool_run.h"

namespace {

namespace fs = std::filesystem;
using namespace ocr_fixture;

struct WordBox {
    std::string text;
    double xMin, yMin, xMax, yMax;
};

std::vector<WordBox> WordBoxes(const fs::path& pdf) {
    const std::string html = pelcaro_test::CheckedToolOutput({"pdftotext", "-bbox", pdf, "-"});
    static const std::regex kWord(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    std::vector<WordBox> words;
    for (std::sregex_iterator it(html.begin(), html.end(), kWord), end; it != end; ++it) {
        const std::smatch& m = *it;
        words.push_back({m[5], std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4])});
    }
    return words;
}

// The bytes of the first JPEG image of the file as it is stored; empty when it holds none.
std::string FirstJpeg(const fs::path& pdf, const fs::path& prefix) {
    pelcaro_test::CheckedToolOutput({"pdfimages", "-j", "-f", "1", "-l", "1", pdf, prefix});
    std::ifstream image(prefix.string() + "-000.jpg", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(image), std::istreambuf_iterator<char>());
}

// Records the calls; answers yes to the cancel query from its n-th call on (n = -1: never),
// or from the first call after a page was done.
std::string Listed(const std::vector<WordBox>& words) {
    std::string text = "\nfound:";
    for (const WordBox& w : words)
        text += "\n  \"" + w.text + "\" " + std::to_string(w.xMin) + ", " + std::to_string(w.yMin) + " - " +
                std::to_string(w.xMax) + ", " + std::to_string(w.yMax);
    return text;
}

class CountingProgress : public IPDF_Progress {
public:
    static constexpr int kAfterFirstPage = -2;
    explicit CountingProgress(int cancelFromQuery = -1) : cancelFromQuery_(cancelFromQuery) {}
    int IsCancelled() override {
        ++queries_;
        if (cancelFromQuery_ == kAfterFirstPage)
            return !positions_.empty();
        return cancelFromQuery_ >= 0 && queries_ > cancelFromQuery_;
    }
    void SetRange(float minimum, float maximum) override { range_ = {minimum, maximum}; }
    void SetPos(float position) override { positions_.push_back(position); }

    std::pair<float, float> range_{-1, -1};
    std::vector<float> positions_;

private:
    int cancelFromQuery_;
    int queries_ = 0;
};

class SearchablePdfJobTest : public ::testing::Test {
protected:
    void Make(const std::vector<FixturePage>& pages, ScanPlacement placement = ScanPlacement::Upright,
              ScanFile file = ScanFile::Png) {
        WriteFixture(pages, textPdf_, imagePdf_, folder_, placement, file);
    }

    const fs::path folder_ = pelcaro_test::NewTempFolder("ocr");
    const fs::path textPdf_ = folder_ / "drawn.pdf";
    const fs::path imagePdf_ = folder_ / "scanned.pdf";
    const fs::path output_ = folder_ / "scanned_ocr.pdf";
};

QString Q(const fs::path& path) { return QString::fromStdString(path.string()); }

struct LayoutCase {
    const char* name;
    std::vector<FixturePage> pages;
    ScanPlacement placement;
    ScanFile file;
    friend void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.name; }
};

class RecognisedLayoutTest : public SearchablePdfJobTest, public ::testing::WithParamInterface<LayoutCase> {};

// Every word drawn comes back as text, in an Identity-H font with a ToUnicode map, within a
// few points of where it was drawn (the fitted line width keeps the last word in place too).
TEST_P(RecognisedLayoutTest, WordsComeBackWhereTheyWereDrawn) {
    Make(GetParam().pages, GetParam().placement, GetParam().file);
    ASSERT_TRUE(WordBoxes(imagePdf_).empty()) << "the scan must hold no text";
    QString error;
    ASSERT_TRUE(SearchablePdfJob::Run(Q(imagePdf_), Q(output_), {}, nullptr, error)) << error.toStdString();

    if (GetParam().file == ScanFile::Jpeg) {
        const std::string scanned = FirstJpeg(imagePdf_, folder_ / "scanned");
        ASSERT_FALSE(scanned.empty());
        EXPECT_EQ(FirstJpeg(output_, folder_ / "kept"), scanned) << "the scan's JPEG is kept as it was";
    }

    const std::string fonts = pelcaro_test::CheckedToolOutput({"pdffonts", output_});
    EXPECT_NE(fonts.find("Identity-H"), std::string::npos) << fonts;
    EXPECT_TRUE(std::regex_search(fonts, std::regex(R"(Identity-H\s+\S+\s+\S+\s+yes)"))) << fonts;

    const std::vector<WordBox> expected = WordBoxes(textPdf_);
    const std::vector<WordBox> found = WordBoxes(output_);
    ASSERT_FALSE(expected.empty());
    constexpr double kTolerance = 4.0;
    for (const WordBox& word : expected) {
        const auto match = std::find_if(found.begin(), found.end(), [&](const WordBox& other) {
            return other.text == word.text && std::fabs(other.xMin - word.xMin) <= kTolerance &&
                   std::fabs(other.xMax - word.xMax) <= kTolerance &&
                   std::fabs((other.yMin + other.yMax) / 2 - (word.yMin + word.yMax) / 2) <= kTolerance;
        });
        EXPECT_NE(match, found.end()) << "\"" << word.text << "\" drawn at " << word.xMin << ", " << word.yMin << " - "
                                      << word.xMax << ", " << word.yMax << Listed(found);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, RecognisedLayoutTest,
    ::testing::Values(LayoutCase{"Plain", {PlainPage()}, ScanPlacement::Upright, ScanFile::Png},
                      LayoutCase{"TwoColumns", {TwoColumnPage()}, ScanPlacement::Upright, ScanFile::Png},
                      LayoutCase{"Turned", {PlainPage()}, ScanPlacement::Turned, ScanFile::Png},
                      LayoutCase{"JpegScan", {TwoColumnPage()}, ScanPlacement::Upright, ScanFile::Jpeg},
                      LayoutCase{"TurnedJpegScan", {PlainPage()}, ScanPlacement::Turned, ScanFile::Jpeg},
                      LayoutCase{"MirroredJpegScan", {PlainPage()}, ScanPlacement::Mirrored, ScanFile::Jpeg}),
    [](const auto& info) { return std::string(info.param.name); });

// The inked boxes of the text objects on the first page, top line first.
std::vector<PageRect> TextBoxes(const fs::path& pdf) {
    std::vector<PageRect> boxes;
    pelcaro_test::DocumentPtr document(PDSDK_NewDocument());
    EXPECT_EQ(document->LoadFromFile(pdf.c_str(), 0), kLoadSuccess);
    pelcaro_test::Released<IPDF_Page> page(document->LoadPage(0));
    page->ParseContent();
    for (int i = 0; i < page->CountObjects(); ++i) {
        PageRect box{};
        if (IPDF_PageObject* object = page->GetObject(i); object->AsTextObject() && object->GetBounds(&box))
            boxes.push_back(box);
    }
    std::sort(boxes.begin(), boxes.end(), [](const PageRect& a, const PageRect& b) { return a.top > b.top; });
    return boxes;
}

// Editable output draws each line's text over the scanned letters: as high and as wide as
// they are, in a font cut down to the glyphs it shows, so that the file is hardly larger than
// the searchable one's.
TEST_F(SearchablePdfJobTest, EditableTextCoversTheScannedLettersInASubsetFont) {
    Make({PlainPage()});
    QString error;
    const fs::path searchable = folder_ / "searchable.pdf";
    ASSERT_TRUE(SearchablePdfJob::Run(Q(imagePdf_), Q(searchable), {}, nullptr, error)) << error.toStdString();
    SearchablePdfOptions options;
    options.editable = true;
    ASSERT_TRUE(SearchablePdfJob::Run(Q(imagePdf_), Q(output_), options, nullptr, error)) << error.toStdString();

    const std::string fonts = pelcaro_test::CheckedToolOutput({"pdffonts", output_});
    // The columns emb, sub and uni.
    EXPECT_TRUE(std::regex_search(fonts, std::regex(R"(Identity-H\s+yes\s+yes\s+yes)"))) << fonts;
    constexpr uintmax_t kSubsetAllowance = 64 * 1024;
    EXPECT_LT(fs::file_size(output_), fs::file_size(searchable) + kSubsetAllowance)
        << fs::file_size(output_) << " against " << fs::file_size(searchable);
    EXPECT_NE(pelcaro_test::CheckedToolOutput({"pdftotext", output_, "-"}).find("Quick brown foxes"),
              std::string::npos);

    const std::vector<PageRect> drawn = TextBoxes(textPdf_);
    const std::vector<PageRect> written = TextBoxes(output_);
    ASSERT_EQ(written.size(), drawn.size());
    for (size_t i = 0; i < drawn.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR((written[i].top - written[i].bottom) / (drawn[i].top - drawn[i].bottom), 1.0, 0.12);
        EXPECT_NEAR((written[i].right - written[i].left) / (drawn[i].right - drawn[i].left), 1.0, 0.05);
        EXPECT_NEAR(written[i].top, drawn[i].top, 2.0);
    }
}

// What tesseract reads in the stored pixels of the first image on the first page, in lower case.
std::string StoredImageText(const fs::path& pdf, const fs::path& prefix) {
    pelcaro_test::CheckedToolOutput({"pdfimages", "-png", "-f", "1", "-l", "1", pdf, prefix});
    std::string text = pelcaro_test::CheckedToolOutput({"tesseract", prefix.string() + "-000.png", "-"});
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// The words of the page's lines that tesseract reads in text.
std::vector<std::string> WordsFound(const FixturePage& page, const std::string& text) {
    std::vector<std::string> found;
    for (const DrawnLine& line : page.lines) {
        std::istringstream words(line.text);
        for (std::string word; words >> word;) {
            std::transform(word.begin(), word.end(), word.begin(), [](unsigned char c) { return std::tolower(c); });
            if (word.size() >= 4 && text.find(word) != std::string::npos)
                found.push_back(word);
        }
    }
    return found;
}

// Editable text stands where the scan showed the words, and the scan keeps nothing of them:
// its stored pixels under the recognised lines are cut away, so that text the user changes or
// deletes later cannot be read in the image any more.
TEST_F(SearchablePdfJobTest, EditableOutputCutsTheScannedWordsOutOfTheImage) {
    const FixturePage page = PlainPage();
    Make({page}, ScanPlacement::Upright, ScanFile::Jpeg);
    ASSERT_GE(WordsFound(page, StoredImageText(imagePdf_, folder_ / "scan")).size(), 10u)
        << "tesseract must read the scan itself";
    SearchablePdfOptions options;
    options.editable = true;
    QString error;
    ASSERT_TRUE(SearchablePdfJob::Run(Q(imagePdf_), Q(output_), options, nullptr, error)) << error.toStdString();

    EXPECT_NE(pelcaro_test::CheckedToolOutput({"pdftotext", output_, "-"}).find("Quick brown foxes"),
              std::string::npos);
    const std::string left = StoredImageText(output_, folder_ / "kept");
    EXPECT_EQ(WordsFound(page, left), std::vector<std::string>()) << left;
}

// A page that is one JPEG scan shown as it is stored is read from the scan's own pixels, at
// its own resolution; a scan the page turns or mirrors, or one stored otherwise, is read from
// the page's rendering, which alone shows it as the reader sees it.
TEST_F(SearchablePdfJobTest, OnlyAScanShownAsItIsStoredIsReadFromItsOwnPixels) {
    struct Case {
        const char* name;
        ScanPlacement placement;
        ScanFile file;
        bool readAsStored;
    };
    for (const Case& c : {Case{"upright JPEG", ScanPlacement::Upright, ScanFile::Jpeg, true},
                          Case{"turned JPEG", ScanPlacement::Turned, ScanFile::Jpeg, false},
                          Case{"mirrored JPEG", ScanPlacement::Mirrored, ScanFile::Jpeg, false},
                          Case{"upright PNG", ScanPlacement::Upright, ScanFile::Png, false}}) {
        Make({PlainPage()}, c.placement, c.file);
        pelcaro_test::DocumentPtr document(PDSDK_NewDocument());
        ASSERT_EQ(document->LoadFromFile(imagePdf_.c_str(), 0), kLoadSuccess) << c.name;
        pelcaro_test::Released<IPDF_Page> page(document->LoadPage(0));
        page->ParseContent();
        const QImage scan = UprightScanOf(*page);
        EXPECT_EQ(!scan.isNull(), c.readAsStored) << c.name;
        if (!scan.isNull()) {
            EXPECT_EQ(scan.format(), QImage::Format_Grayscale8) << c.name;
            EXPECT_EQ(scan.size(), QSize(int(kPageWidth * 300 / 72 + 0.5f), int(kPageHeight * 300 / 72 + 0.5f)))
                << c.name;
        }
    }
}

TEST_F(SearchablePdfJobTest, ProgressCountsOnlyTheChosenPages) {
    Make({PlainPage(), TwoColumnPage(), PlainPage()});
    CountingProgress progress;
    SearchablePdfOptions options;
    options.pageRange = QStringLiteral("3-2");
    QString error;
    ASSERT_TRUE(SearchablePdfJob::Run(Q(imagePdf_), Q(output_), options, &progress, error)) << error.toStdString();
    EXPECT_EQ(progress.range_, std::make_pair(0.0f, 2.0f));
    EXPECT_EQ(progress.positions_, (std::vector<float>{1, 2}));
    EXPECT_EQ(pelcaro_test::CheckedToolOutput({"pdftotext", "-f", "1", "-l", "1", output_, "-"}).find("Searchable"),
              std::string::npos);
    EXPECT_NE(pelcaro_test::CheckedToolOutput({"pdftotext", "-f", "2", "-l", "2", output_, "-"}).find("column"),
              std::string::npos);
}

// A stop before or during any page, or a run that processed nothing, writes no file at all.
TEST_F(SearchablePdfJobTest, NothingIsWrittenWhenTheRunDoesNotFinish) {
    Make({PlainPage(), PlainPage()});
    struct Case {
        int cancelAtQuery;
        const char* range;
        const char* error;
    };
    const Case cases[] = {
        {0, "", "canceled"},  // before the first page
        {1, "", "canceled"},  // while the first page is recognised
        {CountingProgress::kAfterFirstPage, "", "canceled"},
        {-1, "7", "invalid page range"},
        {-1, "0", "invalid page range"},
    };
    for (const Case& c : cases) {
        CountingProgress progress(c.cancelAtQuery);
        SearchablePdfOptions options;
        options.pageRange = QString::fromLatin1(c.range);
        QString error;
        EXPECT_FALSE(SearchablePdfJob::Run(Q(imagePdf_), Q(output_), options, &progress, error));
        EXPECT_EQ(error.toStdString(), c.error);
        EXPECT_FALSE(fs::exists(output_)) << c.cancelAtQuery << " " << c.range;
    }
}

TEST_F(SearchablePdfJobTest, TheSourceIsNeverTheOutput) {
    Make({PlainPage()});
    const std::string before = pelcaro_test::ReadFile(imagePdf_);
    const fs::path sameThroughLink = folder_ / "link.pdf";
    fs::create_symlink(imagePdf_, sameThroughLink);
    for (const fs::path& target : {imagePdf_, sameThroughLink, folder_ / "." / "scanned.pdf"}) {
        QString error;
        EXPECT_FALSE(SearchablePdfJob::Run(Q(imagePdf_), Q(target), {}, nullptr, error)) << target;
        EXPECT_EQ(pelcaro_test::ReadFile(imagePdf_), before);
    }
}

}  // namespace
