// The combined outline: one item per input, each PDF's own outline under its item with
// every destination moved to the page the copied page now has.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "IPDF_Combiner.h"
#include "engine/document-tools/combiner/combiner_fixtures.h"
#include "engine/document-tools/tool_test_support.h"
#include "engine/save/saved_pdf.h"
#include "pdsdk.h"
#include "support/engine_handles.h"
#include "support/raw_pdf.h"
#include "support/test_env.h"

namespace {

using namespace combiner_test;
using tools_test::QpdfObjects;
using CombinerPtr = pelcaro_test::Released<IPDF_Combiner>;

// An outline item read back: its title, its destination with the page as a 0-based index
// (or its action's type), and its children.
struct ReadItem {
    std::string title;
    std::string target;
    std::vector<ReadItem> kids;
};

std::string TargetText(const QpdfObjects& objects, const Json::Value& item) {
    if (item.isMember("/A"))
        return objects.Resolve(item["/A"])["/S"].asString();
    const Json::Value dest = objects.Resolve(item["/Dest"]);
    if (!dest.isArray() || dest.empty())
        return "none";
    const std::vector<std::string> pages = objects.PageRefs();
    const auto page = std::find(pages.begin(), pages.end(), dest[0].asString());
    std::string text = page == pages.end() ? "not a page reference: " + dest[0].toStyledString()
                                           : std::to_string(page - pages.begin());
    for (Json::ArrayIndex i = 1; i < dest.size(); ++i)
        text += " " + (dest[i].isNull()     ? std::string("null")
                       : dest[i].isString() ? dest[i].asString()
                                            : std::to_string(dest[i].asInt()));
    return text;
}

std::vector<ReadItem> ReadLevel(const QpdfObjects& objects, const Json::Value& parent, int depth = 0) {
    std::vector<ReadItem> items;
    Json::Value item = objects.Resolve(parent["/First"]);
    for (int guard = 0; item.isObject() && guard < 100 && depth < 10; ++guard) {
        items.push_back(
            {item["/Title"].asString().substr(2), TargetText(objects, item), ReadLevel(objects, item, depth + 1)});
        if (!item.isMember("/Next"))
            break;
        item = objects.Resolve(item["/Next"]);
    }
    return items;
}

std::string Describe(const std::vector<ReadItem>& items) {
    std::string text;
    for (const ReadItem& item : items) {
        text += item.title + " -> " + item.target;
        if (!item.kids.empty())
            text += " {" + Describe(item.kids) + "}";
        text += "; ";
    }
    return text;
}

std::vector<ReadItem> CombinedOutline(IPDF_Combiner* combiner) {
    const fs::path out = tools_test::OutputPath("combined.pdf");
    EXPECT_EQ(save_test::Save(combiner->GetDocument(), out, 0), kSaveDone);
    EXPECT_EQ(save_test::QpdfCheck(out), 0);
    const QpdfObjects objects(out);
    return ReadLevel(objects, objects.Catalog("/Outlines"));
}

TEST(CombinedOutline, EachInputGetsAnItemWithItsOwnOutlineMoved) {
    const fs::path folder = pelcaro_test::NewTempFolder("outline");
    pelcaro_test::WriteFile(folder / "first.pdf", ThreePagesWithOutline());
    pelcaro_test::WriteFile(folder / "second part.pdf", FivePagesWithEveryDestination());
    CombinerPtr combiner(PDSDK_NewPDFCombinner());
    ASSERT_EQ(combiner->AddFileUtf8((folder / "first.pdf").c_str(), "First", nullptr), 0);
    // No title: the file name without its extension.
    ASSERT_EQ(combiner->AddFileUtf8((folder / "second part.pdf").c_str(), "", nullptr), 0);
    ASSERT_EQ(combiner->AddFileUtf8(WritePng(folder / "picture.png", 20, 20).c_str(), nullptr, nullptr), 0);
    ASSERT_EQ(combiner->MergeOutlines(1), 1);

    // Input items lead to the top of their first page; the second input's pages begin at 3.
    EXPECT_EQ(Describe(CombinedOutline(combiner.get())),
              "First -> 0 /XYZ 0 792 1 {A -> 0 /Fit {A1 -> 0 /Fit; A2 -> 1 /Fit; A3 -> 2 /Fit; }; B -> 2 /Fit; }; "
              "second part -> 3 /XYZ 0 400 1 {FitR -> 5 /FitR 10 20 300 400 {Child -> 7 /Fit; }; "
              "XYZ -> 3 /XYZ 72 720 0; FitB -> 4 /FitB; Keep -> 3 /XYZ null null null; Remote -> /GoToR; "
              "Web -> /URI; Named -> 6 /FitH 500; }; "
              "picture -> 8 /XYZ 0 15 1; ");
}

TEST(CombinedOutline, OtherModesLeaveTheDocumentWithoutOutline) {
    CombinerPtr combiner(PDSDK_NewPDFCombinner());
    EXPECT_EQ(combiner->MergeOutlines(1), 0);
    ASSERT_EQ(
        combiner->AddFileUtf8(tools_test::WriteFixture("three.pdf", ThreePagesWithOutline()).c_str(), "T", nullptr), 0);
    EXPECT_EQ(combiner->MergeOutlines(0), 1);
    EXPECT_TRUE(CombinedOutline(combiner.get()).empty());
}

TEST(CombinedOutline, SourceOutlinesThatLoopBackAreCopiedOnce) {
    const std::string cyclic = pelcaro_test::RawPdf({
        "<< /Type /Catalog /Pages 2 0 R /Outlines 4 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>",
        "<< /Type /Outlines /First 5 0 R /Last 7 0 R /Count 3 >>",
        "<< /Title (A) /Parent 4 0 R /Next 6 0 R /Dest [0 /Fit] >>",
        "<< /Title (B) /Parent 4 0 R /Prev 5 0 R /Next 7 0 R /Dest [0 /Fit] /First 8 0 R >>",
        "<< /Title (C) /Parent 4 0 R /Prev 6 0 R /Next 5 0 R /Dest [9 /Fit] >>",
        "<< /Title (B1) /Parent 6 0 R /Next 8 0 R /First 6 0 R /Dest [0 /Fit] >>",
    });
    CombinerPtr combiner(PDSDK_NewPDFCombinner());
    ASSERT_EQ(combiner->AddFileUtf8(tools_test::WriteFixture("cyclic.pdf", cyclic).c_str(), "Loops", nullptr), 0);
    ASSERT_EQ(combiner->MergeOutlines(1), 1);
    // C's Next leads back to A, B1's Next to itself and its First up to B: each is copied
    // once, and C, whose page does not exist, keeps its title without destination.
    EXPECT_EQ(Describe(CombinedOutline(combiner.get())),
              "Loops -> 0 /XYZ 0 200 1 {A -> 0 /Fit; B -> 0 /Fit {B1 -> 0 /Fit; }; C -> none; }; ");
}

}  // namespace
