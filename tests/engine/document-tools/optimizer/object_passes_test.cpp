// The passes over the document's objects: Flate for unfiltered and LZW streams, the sweep of
// unreferenced objects and the unembedding of simple fonts.
#include <gtest/gtest.h>
#include <zlib.h>

#include <map>

#include "core/mupdf_guard.h"
#include "engine/document-tools/optimizer/optimizer_fixtures.h"
#include "engine/document-tools/tool_test_support.h"
#include "engine/save/saved_pdf.h"
#include "pdsdk.h"
#include "implementation/document.h"
#include "support/engine_handles.h"
#include "support/raw_pdf.h"
#include "support/test_env.h"
#include "support/tool_run.h"

namespace {

using namespace optimizer_test;
using namespace tools_test;

size_t DeflatedSize(const std::string& data) {
    uLongf length = compressBound(static_cast<uLong>(data.size()));
    std::string packed(length, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &length, reinterpret_cast<const Bytef*>(data.data()),
              static_cast<uLong>(data.size()), Z_BEST_COMPRESSION);
    return length;
}

// The decoded data of the stream that is the value of a page's Contents (index in the array).
std::string PageContent(const fs::path& file, int index) {
    const QpdfObjects objects(file);
    const Json::Value contents = objects.Pages().at(0)["/Contents"];
    const std::string ref = contents.isArray() ? contents[index].asString() : contents.asString();
    std::string data;
    pelcaro_test::RunTool({"qpdf", "--show-object=" + ref, "--filtered-stream-data", file.string()}, &data);
    return data;
}

Json::Value PageContentDict(const fs::path& file, int index) {
    const QpdfObjects objects(file);
    const Json::Value contents = objects.Pages().at(0)["/Contents"];
    return objects.Resolve(contents.isArray() ? contents[index] : contents);
}

// Whether object number num is in use in the document's table.
bool ObjectInUse(IPDF_Document* document, int num) {
    pdf_document* doc = dynamic_cast<DocumentImpl*>(document)->Pdf();
    fz_context* ctx = pdsdk::Ctx();
    char type = 0;
    pdsdk::TryMu(ctx, [&] { type = pdf_get_xref_entry_no_null(ctx, doc, num)->type; });
    return type == 'n' || type == 'o';
}

TEST(StreamPasses, UnfilteredStreamsAreEstimatedAtHalfAndCompressedWhenSmaller) {
    const std::string pdf = UnfilteredStreamsPdf(10000);
    const fs::path in = WriteFixture("unfiltered.pdf", pdf);
    PdfOptimizeOptions options = NoMeasures();
    options.compressUnfiltered = 1;
    // The 10 000-byte content and the 3 000 bytes that do not compress: half of each.
    EXPECT_EQ(RunOptimizer(in, options, false).result.streamBytes, 5000 + 1500);

    const fs::path out = OutputPath("unfiltered.pdf");
    const OptimizeRun run = RunOptimizer(in, options, true, out);
    const std::string content = PageContent(in, 0);
    ASSERT_EQ(content.size(), 10000u);
    EXPECT_EQ(run.result.streamBytes, static_cast<int64_t>(10000 - DeflatedSize(content)));
    EXPECT_EQ(PageContentDict(out, 0)["/Filter"].asString(), "/FlateDecode");
    EXPECT_EQ(PageContent(out, 0), content);
    EXPECT_EQ(save_test::QpdfCheck(out), 0);
}

TEST(StreamPasses, LzwStreamsBecomeFlateWithoutTheirPredictor) {
    std::string text;
    for (int i = 0; i < 40; ++i)
        text += "0 0 1 rg " + std::to_string(5 * i) + " 20 4 4 re f\n";
    const fs::path in = WriteFixture("lzw.pdf", LzwStreamsPdf(text));
    const std::string decoded = PageContent(in, 0);
    ASSERT_EQ(decoded.substr(0, text.size()), text);

    PdfOptimizeOptions options = NoMeasures();
    options.lzwToFlate = 1;
    EXPECT_EQ(RunOptimizer(in, options, false).result.streamBytes, static_cast<int64_t>(decoded.size() / 2));
    const fs::path out = OutputPath("lzw.pdf");
    const OptimizeRun run = RunOptimizer(in, options, true, out);
    EXPECT_EQ(run.code, kOptimizeDone);
    const Json::Value first = PageContentDict(out, 0);
    EXPECT_EQ(first["/Filter"].asString(), "/FlateDecode");
    EXPECT_FALSE(first.isMember("/DecodeParms"));
    EXPECT_EQ(PageContent(out, 0), decoded);
    // A filter array, even of LZWDecode alone, is left as it is (the writer then writes the
    // one filter as a name).
    const Json::Value second = PageContentDict(out, 1)["/Filter"];
    EXPECT_EQ((second.isArray() ? second[0] : second).asString(), "/LZWDecode");
    EXPECT_EQ(save_test::QpdfCheck(out), 0);
    EXPECT_LT(MeanDifference(RenderPage(in, 1, 72), RenderPage(out, 1, 72)), 0.01);
}

// A stream whose /Length cannot be right is read up to its "endstream" by both stream
// passes, measured and applied, instead of asking for an allocation of its length.
TEST(StreamPasses, StreamsWithImpossibleLengthsAreReadToTheirEnd) {
    const std::string content = "0 0 1 rg 10 10 50 50 re f\n";
    for (const char* length : {"-2147483648", "-1", "9223372036854775807", "4000000000"}) {
        SCOPED_TRACE(length);
        for (const char* filter : {"", "/Filter /LZWDecode "}) {
            const std::string data = *filter ? LzwEncode(content) : content;
            const std::string pdf = pelcaro_test::RawPdf({
                "<< /Type /Catalog /Pages 2 0 R >>",
                "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents 4 0 R >>",
                "<< " + std::string(filter) + "/Length " + length + " >>\nstream\n" + data + "\nendstream",
            });
            const fs::path in = WriteFixture("impossible-length.pdf", pdf);
            PdfOptimizeOptions options = NoMeasures();
            options.compressUnfiltered = 1;
            options.lzwToFlate = 1;
            EXPECT_GT(RunOptimizer(in, options, false).result.streamBytes, 0) << filter;
            const fs::path out = OutputPath("impossible-length.pdf");
            EXPECT_EQ(RunOptimizer(in, options, true, out).code, kOptimizeDone) << filter;
            EXPECT_EQ(save_test::QpdfCheck(out), 0) << filter;
            EXPECT_EQ(PageContent(out, 0).substr(0, content.size()), content) << filter;
        }
    }
}

TEST(ObjectSweep, UnreferencedObjectsAreCountedAndDeleted) {
    const fs::path in = WriteFixture("orphans.pdf", FontsAndOrphansPdf());
    PdfOptimizeOptions options = NoMeasures();
    options.removeUnreferenced = 1;
    for (const bool apply : {false, true}) {
        const pelcaro_test::DocumentPtr document = save_test::Open(in);
        pelcaro_test::Released<IPDF_Optimizer> optimizer(PDSDK_NewOptimizer());
        PdfOptimizeResult result{};
        // The catalog refers to itself: the walk still ends.
        ASSERT_EQ(apply ? optimizer->Optimize(document.get(), &options, &result, nullptr)
                        : optimizer->Audit(document.get(), &options, &result, nullptr),
                  kOptimizeDone);
        // The orphan stream counts its 5 000 bytes, the orphan dictionary nothing.
        EXPECT_EQ(result.unreferencedBytes, 5000);
        EXPECT_EQ(ObjectInUse(document.get(), 20), !apply);
        EXPECT_EQ(ObjectInUse(document.get(), 21), !apply);
        EXPECT_TRUE(ObjectInUse(document.get(), 16));
        EXPECT_EQ(document->GetPageCount(), 1);
    }
}

TEST(FontPass, OnlySimpleNonSymbolicFontsLoseTheirPrograms) {
    const fs::path in = WriteFixture("fonts.pdf", FontsAndOrphansPdf());
    PdfOptimizeOptions options = NoMeasures();
    options.unembedFonts = 1;
    // NonSymbolic (Flags 32) and NoFlags: 3 000 and 2 000 bytes. The symbolic font, the
    // Type3 font and the composite font's descendant keep theirs.
    EXPECT_EQ(RunOptimizer(in, options, false).result.fontBytes, 5000);
    const fs::path out = OutputPath("fonts.pdf");
    EXPECT_EQ(RunOptimizer(in, options, true, out).result.fontBytes, 5000);
    EXPECT_EQ(save_test::QpdfCheck(out), 0);
    std::map<std::string, bool> embedded;
    for (const FontRow& row : ListFonts(out))
        embedded[row.name] = row.embedded;
    EXPECT_EQ(
        embedded,
        (std::map<std::string, bool>{
            {"NonSymbolic", false}, {"Symbolic", true}, {"NoFlags", false}, {"Composite", true}, {"[none]", true}}));
}

}  // namespace
