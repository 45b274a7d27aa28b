// Discarding document items, and removing outline items, links and named destinations that
// lead to no page: counted in Audit, gone from the saved file after Optimize.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/document-tools/optimizer/optimizer_fixtures.h"
#include "engine/document-tools/tool_test_support.h"
#include "engine/save/saved_pdf.h"
#include "support/raw_pdf.h"

namespace {

using namespace optimizer_test;
using namespace tools_test;

// The run with these options must count the same as the sum of the items it discards. NoMeasures
// is the starting point, so a measure that isn't named here adds nothing to the totals the tests
// compare.
PdfOptimizeOptions AllDiscards() {
    PdfOptimizeOptions o = NoMeasures();
    o.discardJavaScript = o.discardThumbnails = o.discardOutputIntents = o.discardOutlines = 1;
    o.discardEmbeddedFiles = o.discardPieceInfo = o.discardMetadata = o.discardAcroForm = o.discardXRef = 1;
    return o;
}

PdfOptimizeOptions AllCleanUps() {
    PdfOptimizeOptions o = NoMeasures();
    o.removeInvalidBookmarks = o.removeInvalidLinks = o.removeInvalidDests = 1;
    return o;
}

// The titles of an outline level in order up to its Last item, with the titles of each
// item's children after it in brackets.
std::string OutlineText(const QpdfObjects& objects, const Json::Value& parent, int depth = 0) {
    // Recursion handles the children and the loop handles the siblings. A missing outline gives an
    // empty text.
    std::string text;
    Json::Value item = objects.Resolve(parent["/First"]);
    // The guard ends a /Next chain that runs in a circle: at most 50 items are read on a level,
    // and an item that resolves to no dictionary stops the walk at once.
    for (int guard = 0; item.isObject() && guard < 50; ++guard) {
        // Strings in qpdf's JSON carry the prefix "u:", as in "u:boxed" further down, and
        // substr(2) cuts it off. An item without a title would make substr throw.
        text += (text.empty() ? "" : " ") + item["/Title"].asString().substr(2);
        // The depth limit ends children that lead back to a parent: levels 0 to 4 open their
        // children, so at most six levels are printed.
        if (item.isMember("/First") && depth < 5)
            text += " [" + OutlineText(objects, item, depth + 1) + "]";
        // The comparison is by content, since both sides are resolved copies. An item reached
        // through /Next after the /Last one is therefore left out of the text.
        if (item == objects.Resolve(parent["/Last"]))
            break;
        item = objects.Resolve(item["/Next"]);
    }
    return text;
}

// Audit (third argument false) and Optimize (true) must agree on the count, 4000 + 700 = 4700. The
// other items are dictionaries or entries without a stream of their own, so they are checked only
// by their absence.
TEST(DiscardPass, EachItemIsCountedAndGone) {
    const fs::path in = WriteFixture("discard.pdf", DiscardablesPdf());
    // The metadata stream and the page thumbnail are the streams among the items.
    EXPECT_EQ(RunOptimizer(in, AllDiscards(), false).result.discardedBytes, 4000 + 700);
    const fs::path out = OutputPath("discard.pdf");
    const OptimizeRun run = RunOptimizer(in, AllDiscards(), true, out);
    EXPECT_EQ(run.result.discardedBytes, 4700);
    // No other measure is on, so the total is the discarded bytes alone.
    EXPECT_EQ(run.result.totalBytes, 4700);
    EXPECT_EQ(save_test::QpdfCheck(out), 0);

    const QpdfObjects objects(out);
    const Json::Value catalog = objects.Catalog();
    // /PageMode belongs to the outlines option, as the "outlines" case of the next test shows; the
    // other keys are named after their options.
    for (const char* key :
         {"/Metadata", "/Outlines", "/PageMode", "/OutputIntents", "/PieceInfo", "/AcroForm", "/XRef"})
        EXPECT_FALSE(catalog.isMember(key)) << key;
    // Only the two entries must go. The /Names dictionary itself may stay, because named
    // destinations live there too.
    const Json::Value names = objects.Catalog("/Names");
    EXPECT_FALSE(names.isMember("/JavaScript"));
    EXPECT_FALSE(names.isMember("/EmbeddedFiles"));
    // Private data can hang on the catalog and on a page, so /PieceInfo is checked in both places
    // under one option.
    const Json::Value page = objects.Pages().at(0);
    EXPECT_FALSE(page.isMember("/Thumb"));
    EXPECT_FALSE(page.isMember("/PieceInfo"));
    // The document information stays, empty.
    const Json::Value info = objects.Resolve(objects.Object("trailer")["/Info"]);
    EXPECT_TRUE(info.isObject() && info.empty()) << info.toStyledString();
}

TEST(DiscardPass, EachOptionTakesOnlyItsOwnItem) {
    const fs::path in = WriteFixture("discard.pdf", DiscardablesPdf());
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing; one
        // with a capture would not convert.
        void (*set)(PdfOptimizeOptions&);
        int64_t counted;
        // Null when the item hangs on the page, not the catalog.
        const char* gone;  // the catalog key removed
    };
    // Outlines and the /XRef entry count 0 bytes, so for them only the key checks below show that
    // the option worked.
    const std::vector<Case> cases{
        {"metadata", [](PdfOptimizeOptions& o) { o.discardMetadata = 1; }, 4000, "/Metadata"},
        {"outlines", [](PdfOptimizeOptions& o) { o.discardOutlines = 1; }, 0, "/PageMode"},
        {"xref", [](PdfOptimizeOptions& o) { o.discardXRef = 1; }, 0, "/XRef"},
        {"thumbnails", [](PdfOptimizeOptions& o) { o.discardThumbnails = 1; }, 700, nullptr},
    };
    for (const Case& c : cases) {
        PdfOptimizeOptions options = NoMeasures();
        c.set(options);
        // An audit writes an output file as well. It is opened below to show that counting left
        // the items in place.
        const fs::path audited = OutputPath("audited.pdf");
        EXPECT_EQ(RunOptimizer(in, options, false, audited).result.discardedBytes, c.counted) << c.name;
        const fs::path out = OutputPath("one.pdf");
        RunOptimizer(in, options, true, out);
        const QpdfObjects before(audited);
        const QpdfObjects after(out);
        // Audit changes nothing; Optimize removes its item and leaves the others.
        for (const char* key : {"/Metadata", "/PageMode", "/XRef", "/AcroForm"}) {
            EXPECT_TRUE(before.Catalog().isMember(key)) << c.name << " " << key;
            // A key must be missing exactly when it is the case's own. For "outlines" /PageMode
            // goes and the other three stay; for "thumbnails" gone is null, so all four stay.
            EXPECT_EQ(after.Catalog().isMember(key), !(c.gone && std::string(c.gone) == key)) << c.name << " " << key;
        }
        // The count of 700 stands for the thumbnails case here. Another case with the same count
        // would need a different test for it.
        EXPECT_EQ(after.Pages().at(0).isMember("/Thumb"), c.counted != 700) << c.name;
    }
}

// Emptying the information dictionary in place would wipe /Kids and /Count from the page tree and
// lose the page. The trailer has to get a new, empty dictionary instead.
TEST(DiscardPass, AnInformationDictionaryUsedForMoreIsReplacedNotEmptied) {
    // A damaged file whose trailer names the page tree as its document information.
    std::string pdf = pelcaro_test::RawPdf({"<< /Type /Catalog /Pages 2 0 R >>",
                                            "<< /Type /Pages /Kids [3 0 R] /Count 1 /Title (Tree) >>",
                                            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>"});
    // The search runs from the end to hit the trailer, and 14 is the length of the text replaced.
    // The two must change together, or the trailer is cut wrongly.
    pdf.replace(pdf.rfind("/Root 1 0 R >>"), 14, "/Root 1 0 R /Info 2 0 R >>");
    const fs::path in = WriteFixture("shared-info.pdf", pdf);
    PdfOptimizeOptions options = NoMeasures();
    options.discardMetadata = 1;
    const fs::path out = OutputPath("shared-info.pdf");
    EXPECT_EQ(RunOptimizer(in, options, true, out).code, kOptimizeDone);
    // One page still found means that the page tree kept its entries although /Info pointed at it.
    EXPECT_EQ(PdfInfo(out, "Pages"), "1");
    const QpdfObjects objects(out);
    const Json::Value info = objects.Resolve(objects.Object("trailer")["/Info"]);
    EXPECT_TRUE(info.isObject() && info.empty()) << info.toStyledString();
}

// An outline item or a link counts 64 bytes and a named destination 32, so the sum is 128 + 128 +
// 32 = 288. The children of Beyond add nothing of their own.
TEST(CleanUpPass, TargetsThatLeadToNoPageGo) {
    const fs::path in = WriteFixture("targets.pdf", InvalidTargetsPdf());
    // Two outline items (Beyond, whose valid children leave with it, and Unnamed), two links
    // and one named destination.
    EXPECT_EQ(RunOptimizer(in, AllCleanUps(), false).result.discardedBytes, 64 * 2 + 64 * 2 + 32);
    const fs::path out = OutputPath("targets.pdf");
    const OptimizeRun run = RunOptimizer(in, AllCleanUps(), true, out);
    EXPECT_EQ(run.code, kOptimizeDone);
    EXPECT_EQ(run.result.discardedBytes, 288);
    EXPECT_EQ(save_test::QpdfCheck(out), 0);

    const QpdfObjects objects(out);
    // No brackets appear, so Kid1 and Kid2 were not moved up to the top level when their parent
    // went.
    EXPECT_EQ(OutlineText(objects, objects.Catalog("/Outlines")), "Fine Web Named Loop");
    std::vector<std::string> links;
    const Json::Value page = objects.Pages().at(0);
    for (const Json::Value& link : page["/Annots"]) {
        const Json::Value annot = objects.Resolve(link);
        // A link leads somewhere either by its own /Dest or by an action, which is labelled with
        // its type from /S.
        links.push_back(annot.isMember("/Dest") ? "dest" : objects.Resolve(annot["/A"])["/S"].asString());
    }
    EXPECT_EQ(links, (std::vector<std::string>{"dest", "/URI"}));
    const Json::Value dests = objects.Resolve(objects.Catalog("/Names")["/Dests"])["/Names"];
    // A name tree leaf lists names and values in turn, so four entries are two destinations and
    // the names sit at the even indexes.
    ASSERT_EQ(dests.size(), 4u);
    EXPECT_EQ(dests[0].asString(), "u:boxed");
    EXPECT_EQ(dests[2].asString(), "u:good");
}

TEST(CleanUpPass, EachOptionTakesOnlyItsOwnTargets) {
    const fs::path in = WriteFixture("targets.pdf", InvalidTargetsPdf());
    PdfOptimizeOptions links = NoMeasures();
    links.removeInvalidLinks = 1;
    // Two links at 64 bytes each; the invalid outline items and the destination in the same file
    // are not counted.
    EXPECT_EQ(RunOptimizer(in, links, false).result.discardedBytes, 128);
    PdfOptimizeOptions dests = NoMeasures();
    dests.removeInvalidDests = 1;
    EXPECT_EQ(RunOptimizer(in, dests, false).result.discardedBytes, 32);
    const fs::path out = OutputPath("links.pdf");
    RunOptimizer(in, links, true, out);
    const QpdfObjects objects(out);
    // Only links were cleaned, so Beyond with its children and Unnamed are still there. This is
    // also the full outline that the test above starts from.
    EXPECT_EQ(OutlineText(objects, objects.Catalog("/Outlines")), "Fine Beyond [Kid1 Kid2] Web Unnamed Named Loop");
    EXPECT_EQ(objects.Pages().at(0)["/Annots"].size(), 2u);
}

// A walk that followed the loop without remembering where it had been would never return. The
// count stays at one item's 64 bytes.
TEST(CleanUpPass, OutlinesThatLoopBackEnd) {
    const fs::path in = WriteFixture("cyclic.pdf", CyclicOutlinePdf());
    PdfOptimizeOptions options = NoMeasures();
    options.removeInvalidBookmarks = 1;
    EXPECT_EQ(RunOptimizer(in, options, false).result.discardedBytes, 64);
    const fs::path out = OutputPath("cyclic.pdf");
    EXPECT_EQ(RunOptimizer(in, options, true, out).code, kOptimizeDone);
    EXPECT_EQ(save_test::QpdfCheck(out), 0);
}

}  // namespace
