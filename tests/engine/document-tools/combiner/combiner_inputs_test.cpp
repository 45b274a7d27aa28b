// Appending PDFs and images to the combiner, and what the saved combined file holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "IPDF_Combiner.h"
#include "core/text_encoding.h"
#include "engine/document-tools/combiner/combiner_fixtures.h"
#include "engine/document-tools/tool_test_support.h"
#include "engine/organizer/page_references.h"
#include "engine/save/saved_pdf.h"
#include "pdsdk.h"
#include "support/engine_handles.h"
#include "support/pdf_builder.h"
#include "support/test_env.h"
#include "support/tool_run.h"

namespace {

using namespace combiner_test;
using organizer_test::LinkPages;
using organizer_test::NamedPage;
using tools_test::ListImages;
using tools_test::PdfInfo;
using CombinerPtr = pelcaro_test::Released<IPDF_Combiner>;

// Answers 0 when the input was added. The empty default title makes the combiner use the file name
// without its extension in the outline.
int Append(IPDF_Combiner* combiner, const fs::path& path, const char* title = "", const char* password = nullptr) {
    return combiner->AddFileUtf8(path.c_str(), title, password);
}

// Gives -1 when the combiner has no document, which keeps that apart from a document without
// pages.
int PageCount(IPDF_Combiner* combiner) {
    IPDF_Document* document = combiner->GetDocument();
    return document ? document->GetPageCount() : -1;
}

// The document stays with the combiner, so a test can go on using it after the save. Failures are
// only recorded here, and the path is returned in either case.
fs::path SaveCombined(IPDF_Combiner* combiner) {
    const fs::path out = tools_test::OutputPath("combined.pdf");
    EXPECT_EQ(save_test::Save(combiner->GetDocument(), out, 0), kSaveDone);
    EXPECT_EQ(save_test::QpdfCheck(out), 0);
    return out;
}

TEST(CombinerInputs, PdfPagesAndImagePagesFollowInOrder) {
    const fs::path folder = pelcaro_test::NewTempFolder("inputs");
    pelcaro_test::WriteFile(folder / "first.pdf", ThreePagesWithOutline());
    pelcaro_test::WriteFile(folder / "second.pdf", FivePagesWithEveryDestination());
    CombinerPtr combiner(PDSDK_NewPDFCombinner());
    // The combiner has no document until an input is added.
    ASSERT_EQ(combiner->GetDocument(), nullptr);
    EXPECT_EQ(Append(combiner.get(), folder / "first.pdf", "First"), 0);
    // This input goes in through the UTF-16 call, the others through the UTF-8 one; both must
    // append alike.
    const std::u16string second = pdsdk::Utf8ToUtf16((folder / "second.pdf").string());
    EXPECT_EQ(combiner->AddFile(second.c_str(), u"Second", nullptr), 0);
    // The resolution applies to the images added after it, so it is set anew before each one and
    // must not change the pages already there.
    combiner->SetImageResolution(300, 300);
    EXPECT_EQ(Append(combiner.get(), WriteJpeg(folder / "scan.jpg", 2480, 3508)), 0);
    combiner->SetImageResolution(96, 96);
    EXPECT_EQ(Append(combiner.get(), WritePng(folder / "chart.png", 200, 100)), 0);
    combiner->SetImageResolution(300, 300);
    // The extension in capitals must be recognised as well.
    EXPECT_EQ(Append(combiner.get(), WriteJpeg(folder / "stamp.JPG", 100, 50)), 0);
    // Three and five PDF pages, then one page for each of the three images.
    EXPECT_EQ(PageCount(combiner.get()), 11);

    const fs::path out = SaveCombined(combiner.get());
    EXPECT_EQ(PdfInfo(out, "Pages"), "11");
    // pdfinfo may put a paper name after the size, so only the leading characters are compared.
    // Pages count from 1 here: page 4 is the first of the second input.
    EXPECT_EQ(PdfInfo(out, "Page size", 1).substr(0, 13), "612 x 792 pts");
    EXPECT_EQ(PdfInfo(out, "Page size", 4).substr(0, 13), "300 x 400 pts");
    // 2480 pixels at 300 dpi are 2480 * 72 / 300 = 595.2 points and 3508 are 841.92; the page is
    // rounded to whole points.
    EXPECT_EQ(PdfInfo(out, "Page size", 9).substr(0, 13), "595 x 842 pts");
    // At 96 dpi, 200 x 100 pixels give 200 * 72 / 96 = 150 by 75 points.
    EXPECT_EQ(PdfInfo(out, "Page size", 10).substr(0, 12), "150 x 75 pts");
    EXPECT_EQ(PdfInfo(out, "Page size", 11).substr(0, 11), "24 x 12 pts");
    std::map<int, std::string> encodings;
    // Keyed by page, so a second image on a page would replace the first; each image page here is
    // expected to hold just one.
    for (const tools_test::ImageRow& row : ListImages(out))
        encodings[row.page] = row.encoding + " " + std::to_string(row.width) + "x" + std::to_string(row.height);
    // JPEG files keep their data; the PNG is decoded.
    EXPECT_EQ(encodings,
              (std::map<int, std::string>{{9, "jpeg 2480x3508"}, {10, "image 200x100"}, {11, "jpeg 100x50"}}));
}

TEST(CombinerInputs, ImagePagesAreSizedByPixelsAndResolution) {
    const fs::path folder = pelcaro_test::NewTempFolder("images");
    const fs::path a4 = WriteJpeg(folder / "a4.jpeg", 2480, 3508);
    const fs::path dot = WritePng(folder / "dot.png", 1, 1);
    struct Case {
        fs::path file;
        int dpi;
        const char* size;
    };
    // The same pixels at 96 dpi give 2480 * 72 / 96 = 1860 points. One pixel is 0.75 points at 96
    // dpi and 0.12 at 600; plain rounding would make the latter 0, so a side is at least 1 point.
    for (const Case& c : {Case{a4, 300, "595 x 842 pts"}, Case{a4, 96, "1860 x 2631 pts"}, Case{dot, 96, "1 x 1 pts"},
                          Case{dot, 600, "1 x 1 pts"}}) {
        // A fresh combiner for each case keeps the image on page 1, where its size is read.
        CombinerPtr combiner(PDSDK_NewPDFCombinner());
        combiner->SetImageResolution(c.dpi, c.dpi);
        ASSERT_EQ(Append(combiner.get(), c.file), 0) << c.file;
        const fs::path out = SaveCombined(combiner.get());
        const std::string size = PdfInfo(out, "Page size", 1);
        EXPECT_EQ(size.substr(0, std::string(c.size).size()), c.size) << c.file << " at " << c.dpi;
    }
}

TEST(CombinerInputs, RefusedInputsAddNothing) {
    const fs::path folder = pelcaro_test::NewTempFolder("refused");
    pelcaro_test::WriteFile(folder / "garbage.pdf", "this is no PDF at all");
    pelcaro_test::WriteFile(folder / "broken.jpg", "no JPEG either");
    pelcaro_test::WriteFile(folder / "notes.txt", "text");
    // The only dot in this path's last two parts belongs to the folder, so the extension has to be
    // looked for in the file name alone.
    fs::create_directories(folder / "scans.2024");
    pelcaro_test::WriteFile(folder / "scans.2024" / "page", "no extension of its own");
    const fs::path png = WritePng(folder / "fine.png", 10, 10);
    struct Case {
        fs::path path;
        int result;
    };
    // A PDF that fails passes on the loader's own code, while an unknown extension or an image
    // that cannot be read gives -1. That is why missing.pdf and missing.png differ.
    for (const Case& c :
         {Case{folder / "scan", -1}, Case{folder / "scans.2024" / "page", -1}, Case{folder / "notes.txt", -1},
          Case{folder / "missing.pdf", kLoadCannotOpen}, Case{folder / "garbage.pdf", kLoadNotPdf},
          Case{folder / "missing.png", -1}, Case{folder / "broken.jpg", -1}}) {
        CombinerPtr combiner(PDSDK_NewPDFCombinner());
        EXPECT_EQ(Append(combiner.get(), c.path), c.result) << c.path;
        // A refused input may leave no document (-1) or one without pages (0); both are accepted.
        EXPECT_LE(PageCount(combiner.get()), 0) << c.path;
        // MergeOutlines answers 0 without a document and 1 with one, even if that has no pages
        // yet.
        EXPECT_EQ(combiner->MergeOutlines(1), combiner->GetDocument() ? 1 : 0) << c.path;
    }
    // A resolution that gives no page size refuses images, not PDFs.
    CombinerPtr combiner(PDSDK_NewPDFCombinner());
    combiner->SetImageResolution(0, 300);
    // The PNG itself is good, so the refusal can only come from the resolution. The two calls
    // spoil one axis each, first with zero and then with a negative value.
    EXPECT_EQ(Append(combiner.get(), png), -1);
    combiner->SetImageResolution(300, -1);
    EXPECT_EQ(Append(combiner.get(), png), -1);
    EXPECT_LE(PageCount(combiner.get()), 0);
}

TEST(CombinerInputs, AnEncryptedInputNeedsItsPassword) {
    pelcaro_test::PdfBuilder builder;
    builder.AddPages(2).SetOutline({{"Inside", 1, {}}}).SetPasswords("user-pw", "owner-pw");
    const fs::path locked = tools_test::WriteFixture("locked.pdf", builder.Bytes());
    CombinerPtr combiner(PDSDK_NewPDFCombinner());
    // A missing password and a wrong one give the same code, and neither may keep the right one
    // from working afterwards on the same combiner.
    EXPECT_EQ(Append(combiner.get(), locked), kLoadPassword);
    EXPECT_EQ(Append(combiner.get(), locked, "", "wrong"), kLoadPassword);
    EXPECT_LE(PageCount(combiner.get()), 0);
    EXPECT_EQ(Append(combiner.get(), locked, "Locked", "user-pw"), 0);
    EXPECT_EQ(PageCount(combiner.get()), 2);
    // The kept password opens the file again for its outline.
    EXPECT_EQ(combiner->MergeOutlines(1), 1);
    const tools_test::QpdfObjects objects(SaveCombined(combiner.get()));
    const Json::Value item = objects.Resolve(objects.Catalog("/Outlines")["/First"]);
    // qpdf's JSON marks text strings with "u:", so the prefix is not part of the title. The first
    // item stands for the input, and its first child comes from the input's own outline.
    EXPECT_EQ(item["/Title"].asString(), "u:Locked");
    EXPECT_EQ(objects.Resolve(item["/First"])["/Title"].asString(), "u:Inside");
}

TEST(CombinerInputs, TheDocumentCanBeTakenOnce) {
    const fs::path input = tools_test::WriteFixture("three.pdf", ThreePagesWithOutline());
    CombinerPtr combiner(PDSDK_NewPDFCombinner());
    ASSERT_EQ(Append(combiner.get(), input), 0);
    // Ownership passes to the caller, so the document needs a handle that releases it.
    pelcaro_test::DocumentPtr taken(combiner->DetachDocument());
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->GetPageCount(), 3);
    EXPECT_EQ(combiner->DetachDocument(), nullptr);
    EXPECT_EQ(combiner->GetDocument(), nullptr);
    // A new input starts a new document; the taken one stays as it was.
    ASSERT_EQ(Append(combiner.get(), input), 0);
    EXPECT_EQ(PageCount(combiner.get()), 3);
    // The taken document is still alive, so its address cannot have been used again and different
    // pointers mean different documents.
    EXPECT_NE(combiner->GetDocument(), taken.get());
    // The combiner goes first on purpose: the taken document must not depend on it. By scope alone
    // it would outlive the document.
    combiner.reset();
    EXPECT_EQ(taken->GetPageCount(), 3);
}

// The full names of a file's form fields by page (1-based), as qpdf reads them.
std::map<int, std::multiset<std::string>> FieldsByPage(const fs::path& file) {
    std::string text;
    pelcaro_test::RunTool({"qpdf", "--json=2", "--json-key=acroform", file.string()}, &text);
    Json::Value json;
    std::istringstream in(text);
    EXPECT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), in, &json, nullptr));
    // A multiset, so that several entries with the same full name on a page are all counted.
    std::map<int, std::multiset<std::string>> pages;
    for (const Json::Value& field : json["acroform"]["fields"])
        pages[field["pageposfrom1"].asInt()].insert(field["fullname"].asString());
    return pages;
}

TEST(CombinerInputs, FormFieldsOfEveryInputJoinTheForm) {
    PELCARO_REQUIRE_CORPUS();
    const fs::path form = pelcaro_test::CorpusDir() / "012-libreoffice-form" / "libreoffice-form.pdf";
    const std::multiset<std::string> own = FieldsByPage(form)[1];
    // With no names to compare, the checks below would pass without showing anything.
    ASSERT_FALSE(own.empty());
    CombinerPtr combiner(PDSDK_NewPDFCombinner());
    ASSERT_EQ(Append(combiner.get(), form), 0);
    // Appending the same file again makes every field name clash with one already in the form.
    ASSERT_EQ(Append(combiner.get(), form), 0);
    std::map<int, std::multiset<std::string>> pages = FieldsByPage(SaveCombined(combiner.get()));
    EXPECT_EQ(pages[1], own);
    // The second copy's fields are fields of their own, on its page, under names the first
    // copy does not use, each made from the field's own name.
    EXPECT_EQ(pages[2].size(), own.size());
    for (const std::string& name : pages[2]) {
        EXPECT_EQ(own.count(name), 0u) << name;
        // The compared part is one character longer than the original and ends in the underscore:
        // for a field "City", "City_2" passes and "Cities" does not. What follows the underscore
        // is left open.
        EXPECT_TRUE(std::any_of(own.begin(), own.end(), [&](const std::string& original) {
            return name.compare(0, original.size() + 1, original + "_") == 0;
        })) << name;
    }
}

}  // namespace

// pdfTeX keeps its pages in a tree of several levels; the combined file has them flat, in
// order, after the pages of the inputs before.
TEST(CombinerInputs, PagesOfANestedPageTreeFollowInOrder) {
    PELCARO_REQUIRE_CORPUS();
    const fs::path nested = pelcaro_test::CorpusDir() / "009-pdflatex-geotopo/GeoTopo-komprimiert.pdf";
    const fs::path four = pelcaro_test::CorpusDir() / "004-pdflatex-4-pages/pdflatex-4-pages.pdf";
    CombinerPtr combiner(PDSDK_NewPDFCombinner());
    // The nested file stands between two copies of another, so pages lost or misplaced at either
    // of its ends would show.
    for (const fs::path& input : {four, nested, four})
        ASSERT_EQ(Append(combiner.get(), input), 0) << input;

    const fs::path out = SaveCombined(combiner.get());
    // The expected texts are read from the inputs one by one, in the order they were appended.
    std::vector<std::string> expected = save_test::PageTexts(four);
    const std::vector<std::string> nestedTexts = save_test::PageTexts(nested);
    expected.insert(expected.end(), nestedTexts.begin(), nestedTexts.end());
    const std::vector<std::string> fourTexts = save_test::PageTexts(four);
    expected.insert(expected.end(), fourTexts.begin(), fourTexts.end());
    // The total is fixed because an extraction that came up short in the same way on both sides
    // would otherwise go unnoticed.
    ASSERT_EQ(expected.size(), 125u);
    EXPECT_EQ(save_test::PageTexts(out), expected);
}

// A file whose table of contents leads to its sections by named destinations, combined twice:
// the links of each copy lead into its own pages, and the second copy's names, which the
// first already uses, come along renamed.
TEST(CombinerInputs, NamedDestinationsComeAlongAndLinksFollowThem) {
    PELCARO_REQUIRE_CORPUS();
    const fs::path outline = pelcaro_test::CorpusDir() / "006-pdflatex-outline/pdflatex-outline.pdf";
    CombinerPtr combiner(PDSDK_NewPDFCombinner());
    ASSERT_EQ(Append(combiner.get(), outline), 0);
    ASSERT_EQ(Append(combiner.get(), outline), 0);
    const fs::path out = SaveCombined(combiner.get());

    // The page count of the input, and so the distance between a page in the first copy and its
    // twin in the second.
    const int pages = 4;
    const std::vector<LinkPages> links = organizer_test::LinkTargets(outline);
    // A fixed number of links, since two empty lists would also be equal.
    ASSERT_EQ(links.size(), 9u);
    std::vector<LinkPages> expected = links;
    // Both ends of a link move: one from page 1 to page 2 becomes one from page 5 to page 6. The
    // lists are compared unsorted, so the first copy's links have to come first.
    for (const LinkPages& link : links)
        expected.push_back({link.page + pages, link.target + pages});
    EXPECT_EQ(organizer_test::LinkTargets(out), expected);

    std::vector<NamedPage> names = organizer_test::NamedDestinations(outline);
    ASSERT_EQ(names.size(), 15u);
    // The names are read again instead of looping over the vector, because push_back may move its
    // elements while the loop still refers to them.
    for (const NamedPage& named : organizer_test::NamedDestinations(outline))
        names.push_back({named.page + pages, named.name + "_2"});
    std::vector<NamedPage> combined = organizer_test::NamedDestinations(out);
    const auto byPageAndName = [](const NamedPage& a, const NamedPage& b) {
        return std::tie(a.page, a.name) < std::tie(b.page, b.name);
    };
    // Both lists are sorted by page and then name, so the order in which the file stores its names
    // does not matter.
    std::sort(names.begin(), names.end(), byPageAndName);
    std::sort(combined.begin(), combined.end(), byPageAndName);
    EXPECT_EQ(combined, names);
    // poppler follows every link of the combined file to its destination.
    std::string errors;
    // Null in place of the output string: the text is not wanted, only what the tool reports as
    // errors.
    pelcaro_test::RunTool({"pdftotext", out.string(), "-"}, nullptr, &errors);
    EXPECT_EQ(errors, "");
}
