// Links, actions and named destinations of pages brought in from another file lead to the
// copies of their pages; what led to a page left behind leads nowhere, and no link is left
// pointing at a null page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "IPDF_PageOrganizer.h"
#include "engine/document-tools/tool_test_support.h"
#include "engine/organizer/page_references.h"
#include "engine/save/saved_pdf.h"
#include "support/engine_handles.h"
#include "support/raw_pdf.h"
#include "support/test_env.h"
#include "support/tool_run.h"

using namespace pelcaro_test;
using namespace save_test;
using organizer_test::LinkPages;
using organizer_test::LinkTargets;
using organizer_test::NamedDestinations;
using organizer_test::NamedPage;

namespace {

using OrganizerPtr = Released<IPDF_PageOrganizer>;

const std::string kHelvetica = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>";

std::string WordStream(const std::string& word) { return RawStream("BT /F1 20 Tf 20 150 Td (" + word + ") Tj ET"); }

std::string PageOf(int contents, const std::string& annots = "") {
    return "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Contents " + std::to_string(contents) +
           " 0 R /Resources << /Font << /F1 9 0 R >> >>" + (annots.empty() ? "" : " /Annots [" + annots + "]") + " >>";
}

std::string LinkAt(int bottom, const std::string& target) {
    return "<< /Type /Annot /Subtype /Link /Border [0 0 0] /Rect [10 " + std::to_string(bottom) + " 100 " +
           std::to_string(bottom + 15) + "] " + target + " >>";
}

// Pages One (3), Two (4) and Three (5). On One, links lead on by every kind of destination:
// an explicit one to Three, a GoTo action to Two, the name tree's "two", the old Dests
// dictionary's "old" (Three) and a page number (Three). On Three, a link leads back to One.
std::string LinkedPages() {
    return RawPdfNumbered({
        {1, "<< /Type /Catalog /Pages 2 0 R /Names << /Dests 12 0 R >> /Dests 13 0 R >>"},
        {2, "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 >>"},
        {3, PageOf(6, "10 0 R 11 0 R 14 0 R 15 0 R 16 0 R")},
        {4, PageOf(7)},
        {5, PageOf(8, "17 0 R")},
        {6, WordStream("One")},
        {7, WordStream("Two")},
        {8, WordStream("Three")},
        {9, kHelvetica},
        {10, LinkAt(200, "/Dest [5 0 R /XYZ 0 300 0]")},
        {11, LinkAt(180, "/A << /S /GoTo /D [4 0 R /Fit] >>")},
        {12, "<< /Names [(three) [5 0 R /Fit] (two) [4 0 R /Fit]] >>"},
        {13, "<< /old [5 0 R /FitH 200] >>"},
        {14, LinkAt(160, "/Dest (two)")},
        {15, LinkAt(140, "/A << /S /GoTo /D /old >>")},
        {16, LinkAt(120, "/Dest [2 /Fit]")},
        {17, LinkAt(100, "/Dest [3 0 R /Fit]")},
    });
}

// One page, Host, whose own named destination "two" leads to it.
std::string HostPages(int count) {
    std::string kids;
    std::vector<NumberedObject> objects = {
        {1, "<< /Type /Catalog /Pages 2 0 R /Names << /Dests << /Names [(two) [3 0 R /Fit]] >> >> >>"},
        {6, WordStream("Host")},
        {9, kHelvetica}};
    for (int i = 0; i < count; ++i) {
        objects.push_back({20 + i, PageOf(6)});
        kids += std::to_string(20 + i) + " 0 R ";
    }
    objects[0].body = "<< /Type /Catalog /Pages 2 0 R /Names << /Dests << /Names [(two) [20 0 R /Fit]] >> >> >>";
    objects.push_back({2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(count) + " >>"});
    return RawPdfNumbered(objects);
}

// What qpdf reads of the file: its check passes, and no link, nor its action, keeps a
// destination whose page is null.
void ExpectSoundForQpdf(const std::filesystem::path& path) {
    EXPECT_EQ(QpdfCheck(path), 0);
    const tools_test::QpdfObjects objects(path);
    for (const Json::Value& page : objects.Pages()) {
        for (const Json::Value& ref : objects.Resolve(page["/Annots"])) {
            const Json::Value annot = objects.Resolve(ref);
            for (const Json::Value& dest :
                 {objects.Resolve(annot["/Dest"]), objects.Resolve(objects.Resolve(annot["/A"])["/D"])}) {
                EXPECT_FALSE(dest.isArray() && dest[0].isNull()) << dest;
            }
        }
    }
}

}  // namespace

TEST(PageDestinations, LinksAndNamedDestinationsFollowTheCopiedPages) {
    const auto folder = NewTempFolder("destinations");
    WriteFile(folder / "source.pdf", LinkedPages());
    WriteFile(folder / "host1.pdf", HostPages(1));
    WriteFile(folder / "host3.pdf", HostPages(3));
    DocumentPtr source = Open(folder / "source.pdf");
    ASSERT_TRUE(source);

    const std::vector<LinkPages> allLinks = {{2, 4}, {2, 3}, {2, 3}, {2, 4}, {2, 4}, {4, 2}};
    const struct {
        const char* name;
        const char* host;
        bool replace;
        std::vector<int> pages;
        std::vector<std::string> words;
        std::vector<LinkPages> links;
        std::vector<NamedPage> names;
    } cases[] = {
        // The host's own "two" stays; the source's comes along as "two_2".
        {"insert all after the first page",
         "host1.pdf",
         false,
         {0, 1, 2},
         {"Host", "One", "Two", "Three"},
         allLinks,
         {{1, "two"}, {3, "two_2"}, {4, "old"}, {4, "three"}}},
        // Only the link back to One stays; "three" and "old" lead to the copy of Three.
        {"insert in another order",
         "host1.pdf",
         false,
         {2, 0},
         {"Host", "Three", "One"},
         {{2, 3}, {3, 2}, {3, 2}, {3, 2}},
         {{1, "two"}, {2, "old"}, {2, "three"}}},
        {"insert one page", "host1.pdf", false, {0}, {"Host", "One"}, {}, {{1, "two"}}},
        {"replace every page",
         "host3.pdf",
         true,
         {0, 1, 2},
         {"One", "Two", "Three"},
         {{1, 3}, {1, 2}, {1, 2}, {1, 3}, {1, 3}, {3, 1}},
         {{1, "two"}, {2, "two_2"}, {3, "old"}, {3, "three"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DocumentPtr target = Open(folder / c.host);
        ASSERT_TRUE(target);
        OrganizerPtr organizer(target->CreatePageOrganizer());
        const int count = static_cast<int>(c.pages.size());
        if (c.replace)
            organizer->ReplacePages(0, count, source.get(), c.pages.data(), count);
        else
            organizer->ImportPages(1, source.get(), c.pages.data(), count);
        const auto saved = folder / "saved.pdf";
        ASSERT_EQ(Save(target.get(), saved), kSaveDone);
        ExpectSoundForQpdf(saved);
        EXPECT_EQ(PageWords(saved), c.words);
        EXPECT_EQ(LinkTargets(saved), c.links);
        EXPECT_EQ(NamedDestinations(saved), c.names);
    }
}
