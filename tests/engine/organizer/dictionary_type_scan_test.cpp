// Reading an object's /Type from the file without loading it answers what loading it would,
// or nothing; the pages of a long document are read when their sizes are needed.
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "IPDF_Viewer.h"
#include "pdf-extensions/dictionary_type_scan.h"
#include "pdf-extensions/object_type_scanner.h"
#include "pdf-extensions/page_tree_walk.h"
#include "implementation/document.h"
#include "implementation/viewer/inner_viewer.h"
#include "core/mupdf_guard.h"
#include "engine/save/saved_pdf.h"
#include "support/param_names.h"
#include "support/raw_pdf.h"
#include "support/test_env.h"

using pdfext::ScannedType;
using pelcaro_test::RawObjectStream;
using pelcaro_test::RawPdf;
using pelcaro_test::RawPdfWithXrefStream;
using pelcaro_test::RawStream;

namespace {

struct ScanCase {
    const char* name;
    std::string object;  // the body of object 2
    ScannedType expected;
};

void PrintTo(const ScanCase& c, std::ostream* os) { *os << c.name; }

class DictionaryTypeScan : public ::testing::TestWithParam<ScanCase> {};

using MuDocument = pdsdk::PdfDocumentPtr;

// The document of the raw file holding objects 1 (a catalog) and 2; null when it cannot open.
MuDocument OpenRaw(fz_context* ctx, const std::string& bytes) {
    pdf_document* doc = nullptr;
    fz_stream* stream = nullptr;
    pdsdk::TryMu(ctx, [&] {
        stream = fz_open_memory(ctx, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
        doc = pdf_open_document_with_stream(ctx, stream);
    });
    fz_drop_stream(ctx, stream);
    return MuDocument(doc);
}

// The parser, reading object 2 after the scan, finds the type the scan told.
void ExpectLoadedAgrees(fz_context* ctx, pdf_document* doc, ScannedType scanned) {
    bool pages = false;
    pdf_obj* loaded = nullptr;
    ASSERT_TRUE(pdsdk::TryMu(ctx, [&] {
        loaded = pdf_load_object(ctx, doc, 2);
        pages = pdf_name_eq(ctx, pdf_dict_get(ctx, loaded, PDF_NAME(Type)), PDF_NAME(Pages));
    }));
    pdf_drop_obj(ctx, loaded);
    EXPECT_EQ(pages, scanned == ScannedType::kPages);
}

// Whether MuPDF holds object num loaded.
bool Loaded(fz_context* ctx, pdf_document* doc, int num) {
    bool loaded = false;
    EXPECT_TRUE(pdsdk::TryMu(ctx, [&] { loaded = pdf_get_xref_entry(ctx, doc, num)->obj != nullptr; }));
    return loaded;
}

}  // namespace

TEST_P(DictionaryTypeScan, AnswersWhatTheLoadedObjectHolds) {
    fz_context* ctx = pdsdk::Ctx();
    const std::string bytes = RawPdf({"<< /Type /Catalog >>", GetParam().object});
    MuDocument doc = OpenRaw(ctx, bytes);
    ASSERT_TRUE(doc);
    const ScannedType scanned = pdfext::ScanDictionaryType(ctx, doc.get(), 2);
    EXPECT_EQ(scanned, GetParam().expected);
    if (scanned == ScannedType::kUnknown)
        return;
    ExpectLoadedAgrees(ctx, doc.get(), scanned);
    // Once loaded, the object answers for itself.
    EXPECT_EQ(pdfext::ScanDictionaryType(ctx, doc.get(), 2), ScannedType::kUnknown);
}

TEST_P(DictionaryTypeScan, AnswersTheSameForAnObjectHeldInAnObjectStream) {
    fz_context* ctx = pdsdk::Ctx();
    // Object 2 comes after another in the stream 4.
    const std::string bytes =
        RawPdfWithXrefStream({{1, "<< /Type /Catalog >>"},
                              {4, RawObjectStream({{3, "<< /Type /Pages /Kids [] >>"}, {2, GetParam().object}})}},
                             {{3, 4, 0}, {2, 4, 1}});
    MuDocument doc = OpenRaw(ctx, bytes);
    ASSERT_TRUE(doc);
    pdfext::ObjectTypeScanner scanner(ctx, doc.get());
    const ScannedType scanned = scanner.Scan(2);
    EXPECT_EQ(scanned, GetParam().expected);
    EXPECT_FALSE(Loaded(ctx, doc.get(), 2));
    if (scanned == ScannedType::kUnknown)
        return;
    ExpectLoadedAgrees(ctx, doc.get(), scanned);
    EXPECT_EQ(scanner.Scan(2), ScannedType::kUnknown);
}

INSTANTIATE_TEST_SUITE_P(
    Objects, DictionaryTypeScan,
    ::testing::Values(
        ScanCase{"page", "<< /Type /Page /MediaBox [0 0 10 10] /Parent 3 0 R >>", ScannedType::kOther},
        ScanCase{"inner node", "<< /Kids [4 0 R 5 0 R] /Count 2 /Type /Pages >>", ScannedType::kPages},
        ScanCase{"name written with an escape", "<< /Type /Pa#67es >>", ScannedType::kUnknown},
        ScanCase{"key written with an escape", "<< /Type /Pages /Ty#70e /Page >>", ScannedType::kUnknown},
        ScanCase{"the last of two types", "<< /Type /Page /Type /Pages >>", ScannedType::kPages},
        ScanCase{"a later type that is no name", "<< /Type /Page /Type 7 >>", ScannedType::kUnknown},
        ScanCase{"type of a nested dictionary", "<< /Type /Pages /Resources << /Type /Page >> >>", ScannedType::kPages},
        ScanCase{"type inside an array", "<< /Type /Pages /A [ /Type /Page << /Type /Page >> ] >>",
                 ScannedType::kPages},
        ScanCase{"type inside a string", "<< /Type /Pages /T (>> /Type /Page) >>", ScannedType::kPages},
        ScanCase{"type inside a comment", "<< /Type /Pages % >> /Type /Page\n/Count 0 >>", ScannedType::kPages},
        ScanCase{"escaped parenthesis in a string", "<< /Type /Pages /T (a\\) /Type /Page) >>", ScannedType::kPages},
        ScanCase{"hexadecimal string and real numbers", "<< /ID <3E3E> /M [-1.5 .5 3.] /Type /Page >>",
                 ScannedType::kOther},
        ScanCase{"numbers and references", "<< /Count 3 /Parent 3 0 R /Type /Page /Rotate 90 >>", ScannedType::kOther},
        ScanCase{"type given by reference", "<< /Type 3 0 R >>", ScannedType::kUnknown},
        ScanCase{"no type", "<< /Kids [4 0 R] >>", ScannedType::kUnknown},
        ScanCase{"not a dictionary", "[ /Type /Page ]", ScannedType::kUnknown},
        ScanCase{"key that is no name", "<< /Type /Page 5 /Type /Pages >>", ScannedType::kUnknown},
        ScanCase{"stream", "<< /Type /Page /Length 2 >>\nstream\nxx\nendstream", ScannedType::kOther}),
    pelcaro_test::CaseName());

TEST(DictionaryTypeScanPlace, AnObjectNotWhereTheTableSaysIsLeftToTheParser) {
    fz_context* ctx = pdsdk::Ctx();
    std::string bytes = RawPdf({"<< /Type /Catalog >>", "<< /Type /Page >>"});
    // Object 2's entry now points at object 1.
    const size_t first = bytes.find("1 0 obj");
    const size_t entries = bytes.find("0000000000 65535 f");
    ASSERT_NE(first, std::string::npos);
    ASSERT_NE(entries, std::string::npos);
    char offset[11];
    std::snprintf(offset, sizeof offset, "%010zu", first);
    bytes.replace(entries + 2 * 20, 10, offset);
    MuDocument doc = OpenRaw(ctx, bytes);
    ASSERT_TRUE(doc);
    EXPECT_EQ(pdfext::ScanDictionaryType(ctx, doc.get(), 2), ScannedType::kUnknown);
}

// An object listed twice in its stream is told by the listing the parser keeps, the first,
// wherever the listings stand among the others.
TEST(ObjectStreamScan, TellsAnObjectListedTwiceByItsFirstListing) {
    fz_context* ctx = pdsdk::Ctx();
    const std::string bytes = RawPdfWithXrefStream({{1, "<< /Type /Catalog >>"},
                                                    {5, RawObjectStream({{3, "<< /Type /Page >>"},
                                                                         {2, "<< /Type /Pages >>"},
                                                                         {4, "<< /Type /Page >>"},
                                                                         {2, "<< /Type /Page >>"}})}},
                                                   {{2, 5, 1}, {3, 5, 0}, {4, 5, 2}});
    MuDocument doc = OpenRaw(ctx, bytes);
    ASSERT_TRUE(doc);
    pdfext::ObjectTypeScanner scanner(ctx, doc.get());
    const ScannedType scanned = scanner.Scan(2);
    EXPECT_EQ(scanned, ScannedType::kPages);
    ExpectLoadedAgrees(ctx, doc.get(), scanned);
}

// A long document's pages are mostly held in object streams, where loading one parses every
// object of its stream: the walk over the tree tells them without loading them.
TEST(PagesHeldInObjectStreams, AreWalkedWithoutBeingLoaded) {
    fz_context* ctx = pdsdk::Ctx();
    const std::string page = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] >>";
    const std::string bytes = RawPdfWithXrefStream({{1, "<< /Type /Catalog /Pages 2 0 R >>"},
                                                    {2, "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 >>"},
                                                    {6, RawObjectStream({{3, page}, {4, page}, {5, page}})}},
                                                   {{3, 6, 0}, {4, 6, 1}, {5, 6, 2}});
    MuDocument doc = OpenRaw(ctx, bytes);
    ASSERT_TRUE(doc);
    for (const pdsdk::PageTreeRepair& walked :
         {pdsdk::InspectPageTree(ctx, doc.get()), pdsdk::RepairPageTree(ctx, doc.get())}) {
        EXPECT_EQ(walked.pages, 3);
        EXPECT_FALSE(walked.damaged);
        EXPECT_TRUE(walked.sound);
    }
    for (const int number : {3, 4, 5})
        EXPECT_FALSE(Loaded(ctx, doc.get(), number)) << number;
}

// A window's load of a document whose tree's counts agree with what it lists loads none of
// the pages its nodes count one for each kid from the object streams holding them (only the
// streams' indexes are read): they are loaded when the pages are shown, or by the check of the
// whole tree after the first page. The pages here have no /Type, so that the check, which
// would tell a typed page from its stream's text, loads them. An inner node held in an object
// stream is still read, to count its pages.
TEST(PagesHeldInObjectStreams, AreNotReadWhenASoundTreeOpens) {
    const std::string page = "<< /Parent 2 0 R /MediaBox [0 0 10 10] >>";
    const std::string nested = "<< /Parent 8 0 R /MediaBox [0 0 10 10] >>";
    const struct {
        const char* name;
        std::string pdf;
        std::vector<int> unread;
    } cases[] = {
        {"flat tree",
         RawPdfWithXrefStream({{1, "<< /Type /Catalog /Pages 2 0 R >>"},
                               {2, "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 >>"},
                               {6, RawObjectStream({{3, page}})},
                               {7, RawObjectStream({{4, page}, {5, page}})}},
                              {{3, 6, 0}, {4, 7, 0}, {5, 7, 1}}),
         {3, 4, 5}},
        // The root counts three pages for two kids: its kids are read, and the pages of the
        // inner node 8 are not.
        {"inner node in an object stream",
         RawPdfWithXrefStream(
             {{1, "<< /Type /Catalog /Pages 2 0 R >>"},
              {2, "<< /Type /Pages /Kids [8 0 R 5 0 R] /Count 3 >>"},
              {6, RawObjectStream({{3, nested}, {4, nested}})},
              {7, RawObjectStream({{5, page}})},
              {9, RawObjectStream({{8, "<< /Type /Pages /Parent 2 0 R /Kids [3 0 R 4 0 R] /Count 2 >>"}})}},
             {{3, 6, 0}, {4, 6, 1}, {5, 7, 0}, {8, 9, 0}}),
         {3, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto folder = pelcaro_test::NewTempFolder("sound-tree");
        const auto source = folder / "source.pdf";
        pelcaro_test::WriteFile(source, c.pdf);
        pelcaro_test::DocumentPtr document = save_test::OpenForWindow(source);
        ASSERT_TRUE(document);
        EXPECT_EQ(document->GetPageCount(), 3);
        fz_context* ctx = pdsdk::Ctx();
        pdf_document* doc = static_cast<DocumentImpl*>(document.get())->Pdf();
        for (const int number : c.unread)
            EXPECT_FALSE(Loaded(ctx, doc, number)) << number;
    }
}

// The viewer's content as a document the parser opened, no tree walked yet; no page drawn.
class RawContent final : public IPDF_ContentProvider {
public:
    explicit RawContent(pdf_document* doc) : doc_(doc) {}
    pdf_document* GetDocument() override { return doc_; }
    PageImpl* GetPage(int) override { return nullptr; }
    bool KeepPageCache(int) override { return false; }

private:
    pdf_document* doc_;
};

// The page view's first layout reads the first page alone: the object streams of the pages
// after it are read when their sizes are, after the first screen.
TEST(PagesHeldInObjectStreams, AreReadAfterTheFirstLayout) {
    fz_context* ctx = pdsdk::Ctx();
    const std::string page = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] >>";
    const std::string wide = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 20 10] >>";
    const std::string bytes = RawPdfWithXrefStream({{1, "<< /Type /Catalog /Pages 2 0 R >>"},
                                                    {2, "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 >>"},
                                                    {6, RawObjectStream({{3, page}})},
                                                    {7, RawObjectStream({{4, wide}, {5, page}})}},
                                                   {{3, 6, 0}, {4, 7, 0}, {5, 7, 1}});
    MuDocument doc = OpenRaw(ctx, bytes);
    ASSERT_TRUE(doc);
    RawContent content(doc.get());
    InnerViewer viewer(&content, kViewerDocumentLayout);
    EXPECT_FALSE(Loaded(ctx, doc.get(), 7));
    EXPECT_FLOAT_EQ(viewer.LaidOutView(1)->PointWidth(), 10);
    while (viewer.ContinueLayout() > 0) {
    }
    EXPECT_FLOAT_EQ(viewer.LaidOutView(1)->PointWidth(), 20);
    EXPECT_FLOAT_EQ(viewer.LaidOutView(2)->PointWidth(), 10);
}

// A tree the inspection finds sound is not walked again to be repaired: every tree a repair
// would change is found unsound.
TEST(PageTreeInspection, FindsSoundOnlyWhatARepairLeaves) {
    fz_context* ctx = pdsdk::Ctx();
    const std::string page = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] >>";
    const struct {
        const char* name;
        std::string root;
        bool sound;
    } cases[] = {
        {"sound", "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>", true},
        {"count wrong", "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 3 >>", false},
        {"count as a real number", "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2.0 >>", false},
        {"page listed twice", "<< /Type /Pages /Kids [3 0 R 4 0 R 3 0 R] /Count 3 >>", false},
        {"kid that is no dictionary", "<< /Type /Pages /Kids [3 0 R 4 0 R null] /Count 2 >>", false},
        {"kid missing", "<< /Type /Pages /Kids [3 0 R 4 0 R 9 0 R] /Count 2 >>", false},
        {"no kids", "<< /Type /Pages /Count 0 >>", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bytes = RawPdf({"<< /Type /Catalog /Pages 2 0 R >>", c.root, page, page});
        MuDocument doc = OpenRaw(ctx, bytes);
        ASSERT_TRUE(doc);
        EXPECT_EQ(pdsdk::InspectPageTree(ctx, doc.get()).sound, c.sound);
    }
}

// An object stream whose index or data is broken tells nothing: what it holds is left to the
// parser, and the scan reads nothing past the stream's data.
TEST(ObjectStreamScan, LeavesBrokenStreamsToTheParser) {
    fz_context* ctx = pdsdk::Ctx();
    const std::string page = "<< /Type /Page >>";
    const struct {
        const char* name;
        std::string stream;  // object 4, said to hold object 2 first
    } cases[] = {
        {"fewer listings than it says", RawStream("2 0 " + page, "/Type /ObjStm /N 3 /First 4")},
        {"listing that is no number", RawStream("2 x " + page, "/Type /ObjStm /N 1 /First 4")},
        {"first past the end", RawStream("2 0 " + page, "/Type /ObjStm /N 1 /First 400")},
        {"negative first", RawStream("2 0 " + page, "/Type /ObjStm /N 1 /First -4")},
        {"offset past the end", RawStream("2 900 " + page, "/Type /ObjStm /N 1 /First 6")},
        {"negative offset", RawStream("2 -3 " + page, "/Type /ObjStm /N 1 /First 5")},
        {"object not listed", RawStream("3 0 " + page, "/Type /ObjStm /N 1 /First 4")},
        {"dictionary cut off", RawStream("2 0 << /Type /Page", "/Type /ObjStm /N 1 /First 4")},
        {"count far too large", RawStream("2 0 " + page, "/Type /ObjStm /N 2147483647 /First 4")},
        {"data that does not decode", RawStream("2 0 " + page, "/Type /ObjStm /N 1 /First 4 /Filter /FlateDecode")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bytes = RawPdfWithXrefStream({{1, "<< /Type /Catalog >>"}, {4, c.stream}}, {{2, 4, 0}});
        MuDocument doc = OpenRaw(ctx, bytes);
        ASSERT_TRUE(doc);
        pdfext::ObjectTypeScanner scanner(ctx, doc.get());
        EXPECT_EQ(scanner.Scan(2), ScannedType::kUnknown);
    }
}
