// Pages whose text sits in forms, and pages built to make the page walk deep or long: the
// recogniser places text through every form around it and stays within the engine's limits.
#include <gtest/gtest.h>

#include <string>

#include "hand_made_pdf.h"
#include "invoice_cases.h"
#include "pdsdk.h"

using namespace invoice_test;

namespace {

// A form XObject drawing one text and then the form named next (none for the last).
std::string TextForm(const std::string& next) {
    const std::string content = std::string("BT /F1 10 Tf 10 10 Td (a) Tj ET") + (next.empty() ? "" : " /X Do");
    const std::string xobjects = next.empty() ? "" : "/XObject << /X " + next + " >> ";
    return objects_test::Stream(
        "/Type /XObject /Subtype /Form /BBox [0 0 200 200] /Resources << " + xobjects + "/Font << /F1 5 0 R >> >>",
        content);
}

// Recognises the page and answers whether it came back with empty fields.
bool RecognizedAsNothing(const objects_test::HandMadePage& page) {
    objects_test::OpenedPage opened(page);
    EXPECT_TRUE(opened.Loaded());
    opened.Page()->ParseContent();
    pelcaro_test::Released<IPDF_InvoiceRecognizer> recognizer(PDSDK_CreateFapiaoRecg());
    recognizer->Recognize(opened.Page());
    return recognizer->GetField10Count() == 0 && recognizer->GetField1Text()[0] == u'\0' &&
           recognizer->GetField20Number() == 0;
}

}  // namespace

TEST(InvoicePages, TextInAFormInsideAFormStandsWhereThePageShowsIt) {
    // The number is drawn through two forms whose placements cancel out: it stands right of
    // its keyword only when both placements are applied.
    InvoiceLayout keyword;
    keyword.Text(420, 350, u"发票号码：");
    InvoiceLayout number;
    number.Text(472, 350, u"24312000000012345678");
    const std::filesystem::path file =
        OverlayThroughNestedForms(WriteInvoice(keyword, "keyword"), WriteInvoice(number, "number"), 50);
    const std::vector<std::string> lines = LayoutLinesWithoutSpaces(file);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "发票号码:24312000000012345678"), lines.end());
    RecognizedInvoice invoice(file);
    EXPECT_EQ(Utf8(invoice.Recognizer().GetField1Text()), "24312000000012345678");
}

TEST(InvoicePages, DeepAndLongPagesFinishWithinTheEngineLimits) {
    // Forms nested 40 deep, each with a text.
    objects_test::HandMadePage deep;
    deep.resources = "/XObject << /X 6 0 R >>";
    deep.content = "/X Do";
    for (int i = 0; i < 40; ++i)
        deep.objects.push_back(TextForm(i + 1 < 40 ? std::to_string(i + 7) + " 0 R" : ""));
    EXPECT_TRUE(RecognizedAsNothing(deep));

    // A form that draws itself.
    objects_test::HandMadePage cycle;
    cycle.resources = "/XObject << /X 6 0 R >>";
    cycle.content = "/X Do";
    cycle.objects.push_back(TextForm("6 0 R"));
    EXPECT_TRUE(RecognizedAsNothing(cycle));

    // 30,000 texts, none of which joins another: each is offered to every line before it.
    objects_test::HandMadePage many;
    many.mediaBox = "0 0 1000 1000";
    for (int i = 0; i < 30'000; ++i)
        many.content +=
            "BT /F1 1 Tf " + std::to_string(i % 50 * 20) + " " + std::to_string(i / 50 * 6 % 1000) + " Td (a) Tj ET\n";
    EXPECT_TRUE(RecognizedAsNothing(many));

    // A form of 1,000 texts drawn 1,000 times.
    objects_test::HandMadePage repeated;
    repeated.resources = "/XObject << /X 6 0 R >>";
    for (int i = 0; i < 1'000; ++i)
        repeated.content += "q 1 0 0 1 0 " + std::to_string(i % 100) + " cm /X Do Q\n";
    std::string texts;
    for (int i = 0; i < 1'000; ++i)
        texts += "BT /F1 1 Tf " + std::to_string(i % 40 * 25) + " " + std::to_string(i / 40 * 7) + " Td (a) Tj ET\n";
    repeated.objects.push_back(objects_test::Stream(
        "/Type /XObject /Subtype /Form /BBox [0 0 1000 1000] /Resources << /Font << /F1 5 0 R >> >>", texts));
    EXPECT_TRUE(RecognizedAsNothing(repeated));
}
