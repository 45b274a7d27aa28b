// The photo-book creator: the cells of a page, images fitted into them, and a built book read
// back by pdfinfo and pdfimages: its pages, and every picture once, JPEG kept as JPEG.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "IPDF_Creator.h"
#include "IPDF_Document.h"
#include "IPDF_PhotoBookCreator.h"
#include "pdsdk.h"
#include "support/test_env.h"
#include "support/tool_run.h"

namespace {

namespace fs = std::filesystem;

// An A4 page in points with 2 columns and 3 rows, margins of 45 and gaps of 6. The values are
// given by position, so their order must match the structure's fields.
constexpr PDSDK_PhotoBookLayout kA4TwoByThree{595, 842, 2, 3, 45, 45, 6, 6, 5.0f / 7.0f};

// The creator is given back through its own Release, not with delete. unique_ptr does not call
// this for a null pointer.
struct CreatorRelease {
    void operator()(IPDF_PhotoBookCreator* creator) const { creator->Release(); }
};
using CreatorPtr = std::unique_ptr<IPDF_PhotoBookCreator, CreatorRelease>;

// Close has to come first, since the document can't be used once PDSDK_ReleaseDocument has taken
// it.
struct DocumentRelease {
    void operator()(IPDF_Document* document) const {
        document->Close(0);
        PDSDK_ReleaseDocument(document);
    }
};
using DocumentPtr = std::unique_ptr<IPDF_Document, DocumentRelease>;

// The suite shares no objects between tests; the fixture is here only so that the SDK is loaded
// once, before the first of them runs.
class PhotoBookTest : public testing::Test {
protected:
    static void SetUpTestSuite() { PDF_LoadSDK(); }
};

// Across, (595 - 2 * 45 - 6) / 2 = 249.5. Down, the top takes 53 and the bottom 45, so (842 - 53 -
// 45 - 2 * 6) / 3 = 244.
TEST_F(PhotoBookTest, CellsFollowTheMarginsTheTopBandAndTheSpacing) {
    PageRect first{};
    ASSERT_TRUE(PDSDK_PhotoBookCell(&kA4TwoByThree, 0, &first));
    EXPECT_FLOAT_EQ(first.left, 45);
    EXPECT_FLOAT_EQ(first.right - first.left, 249.5f);
    EXPECT_FLOAT_EQ(first.top - first.bottom, 244);
    EXPECT_FLOAT_EQ(842 - first.top, 53) << "the first row starts 53 points below the top";
    PageRect last{};
    // Cells are numbered from 0, so 5 is the last of the six: second column, bottom row, resting
    // on the bottom margin.
    ASSERT_TRUE(PDSDK_PhotoBookCell(&kA4TwoByThree, 5, &last));
    EXPECT_FLOAT_EQ(last.left, 45 + 249.5f + 6);
    EXPECT_FLOAT_EQ(last.bottom, 45);

    PDSDK_PhotoBookLayout low = kA4TwoByThree;
    // With the band the height would be 96 - 53 - 45 = -2. With plain margins it is 96 - 45 - 45 =
    // 6, the cell height expected below.
    low.pageHeight = 96;  // no room for the band: it falls back to the margin alone
    low.rows = 1;
    PageRect cell{};
    ASSERT_TRUE(PDSDK_PhotoBookCell(&low, 0, &cell));
    EXPECT_FLOAT_EQ(cell.top - cell.bottom, 6);
    // Even plain margins leave 80 - 90 = -10 points, so there is no cell and the call reports
    // failure.
    low.pageHeight = 80;
    EXPECT_FALSE(PDSDK_PhotoBookCell(&low, 0, &cell));
}

// The smaller of the two scales wins. 4000 x 3000 in 200 x 300 is scaled by 0.05 to 200 x 150,
// leaving 75 above and below; 1000 x 2000 is scaled by 0.15 to 150 x 300, leaving 25 on each side.
TEST_F(PhotoBookTest, ImagesAreFittedWholeAndCentred) {
    const PageRect cell{0, 0, 200, 300};
    const struct {
        int width;
        int height;
        // Width divided by height, used only when the pixel size is unknown: 0.5 in a cell 300
        // high gives a picture 150 wide. The first case shows that a known size overrides it.
        float aspect;
        PageRect expected;
    } cases[] = {
        {4000, 3000, 0.5f, {0, 75, 200, 225}},
        {1000, 2000, 0.5f, {25, 0, 175, 300}},
        {0, 0, 0.5f, {25, 0, 175, 300}},  // unknown size: the default aspect
        {0, 0, 0.0f, {0, 0, 200, 300}},   // no default either: the whole cell
    };
    for (const auto& c : cases) {
        PageRect image{};
        PDSDK_PhotoBookFit(&cell, c.width, c.height, c.aspect, &image);
        EXPECT_FLOAT_EQ(image.left, c.expected.left) << c.width;
        EXPECT_FLOAT_EQ(image.bottom, c.expected.bottom) << c.width;
        EXPECT_FLOAT_EQ(image.right, c.expected.right) << c.width;
        EXPECT_FLOAT_EQ(image.top, c.expected.top) << c.width;
    }
}

TEST_F(PhotoBookTest, TenPicturesInThreeByThreeOnA4MakeTwoPagesWithJpegKept) {
    PELCARO_REQUIRE_CORPUS();
    const fs::path folder = pelcaro_test::NewTempFolder("photos");
    const fs::path jpegSource = pelcaro_test::CorpusDir() / "003-pdflatex-image" / "pdflatex-image.pdf";
    const fs::path pngSource = pelcaro_test::CorpusDir() / "007-imagemagick-images" / "imagemagick-images.pdf";
    // With -j pdfimages writes JPEG data out unchanged as .jpg files, named from the given prefix
    // and a counter from 000. That gives the j-000.jpg used below.
    ASSERT_EQ(pelcaro_test::RunTool({"pdfimages", "-j", jpegSource.string(), (folder / "j").string()}), 0);
    // The option -l 1 stops after the first page, which is enough for one PNG.
    ASSERT_EQ(pelcaro_test::RunTool({"pdfimages", "-png", "-l", "1", pngSource.string(), (folder / "p").string()}), 0);
    ASSERT_TRUE(fs::exists(folder / "j-000.jpg"));
    ASSERT_TRUE(fs::exists(folder / "p-000.png"));

    CreatorPtr creator(PDSDK_CreatePhotoBookCreator());
    PDSDK_PhotoBookLayout layout = kA4TwoByThree;
    layout.columns = 3;
    layout.rows = 3;
    creator->SetLayout(layout);
    // Five rounds of two files make ten pictures. A page of 3 x 3 holds nine, so the tenth needs a
    // second page.
    for (int k = 0; k < 5; ++k) {
        creator->AddImageUtf8((folder / "j-000.jpg").c_str(), 300, 200);
        // A size of 0 x 0 means unknown, as in the fitting test above.
        creator->AddImageUtf8((folder / "p-000.png").c_str(), 0, 0);
    }
    creator->Build(nullptr);
    // With 0 the creator keeps ownership, so this pointer is not wrapped in a DocumentPtr. With 1,
    // as below, the caller owns the document and must release it.
    IPDF_Document* kept = creator->DetachDocument(0);
    ASSERT_NE(kept, nullptr);
    ASSERT_EQ(kept->GetPageCount(), 2);
    // A second build starts a fresh document rather than adding to the first.
    creator->Build(nullptr);
    DocumentPtr book(creator->DetachDocument(1));
    ASSERT_NE(book.get(), nullptr);
    // Once handed over, the document is no longer the creator's, so asking again gives null.
    EXPECT_EQ(creator->DetachDocument(1), nullptr);
    ASSERT_EQ(book->GetPageCount(), 2);

    const fs::path out = folder / "book.pdf";
    // The writer only borrows the book, which stays with its DocumentPtr and is released after the
    // writer.
    IPDF_Creator* writer = PDSDK_NewCreator();
    ASSERT_TRUE(writer->Attach(book.get(), 0));
    ASSERT_EQ(writer->SaveToFile(out.c_str(), nullptr, nullptr), kSaveDone);
    writer->Release();
    std::string list;
    ASSERT_EQ(pelcaro_test::RunTool({"pdfimages", "-list", out.string()}, &list), 0);
    int images = 0;
    int jpegs = 0;
    std::istringstream lines(list);
    // The rows below the two header lines.
    std::string header;
    std::getline(lines, header);
    std::getline(lines, header);
    for (std::string line; std::getline(lines, line);) {
        ++images;
        // The spaces on both sides match the whole encoding column of the listing. The comparison
        // adds 1 or 0.
        jpegs += line.find(" jpeg ") != std::string::npos;
    }
    // Two files were added five times each, and every use must show up as a picture of its own.
    EXPECT_EQ(images, 10) << list;
    EXPECT_EQ(jpegs, 5) << list;
    const std::string pages = pelcaro_test::ToolOutput({"pdfinfo", out.string()});
    // The match includes pdfinfo's column padding, so the number of spaces matters.
    EXPECT_NE(pages.find("Pages:           2"), std::string::npos) << pages;
}

TEST_F(PhotoBookTest, NoPicturesOrNoCellsBuildNothing) {
    CreatorPtr creator(PDSDK_CreatePhotoBookCreator());
    creator->SetLayout(kA4TwoByThree);
    creator->Build(nullptr);
    EXPECT_EQ(creator->DetachDocument(1), nullptr);
    PDSDK_PhotoBookLayout empty = kA4TwoByThree;
    // Without columns there is no cell to hold the picture, so the build ends with no document,
    // just as it does without pictures.
    empty.columns = 0;
    creator->SetLayout(empty);
    creator->AddImageUtf8("/nonexistent.jpg", 10, 10);
    creator->Build(nullptr);
    EXPECT_EQ(creator->DetachDocument(1), nullptr);
}

}  // namespace
