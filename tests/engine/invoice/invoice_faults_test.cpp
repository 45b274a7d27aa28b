// What the recogniser does with indexes, numbers, repeated runs, odd fonts and pages the
// page walk must not trust.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "IPDF_Matrix.h"
#include "IPDF_Page.h"
#include "IPDF_PageObject.h"
#include "core/objects/font.h"
#include "core/objects/pdf_page.h"
#include "core/objects/text_object.h"
#include "hand_made_pdf.h"
#include "invoice/invoice_numbers.h"
#include "invoice/invoice_recognizer.h"
#include "invoice/invoice_text.h"
#include "invoice_cases.h"
#include "pdsdk.h"
#include "support/test_env.h"

using namespace invoice_test;

namespace {

// Reaches the internal Field, which tells more than the public getters do: where a keyword was
// located and which items a row gathered. The cast is unchecked, so the object passed in must
// really be an InvoiceRecognizer, and the reference is for use while that recogniser lives.
const InvoiceFieldValue& FieldOf(IPDF_InvoiceRecognizer& recognizer, int field) {
    return static_cast<InvoiceRecognizer&>(recognizer).Field(field);
}

// A page opened from the file, its content parsed or not.
struct OpenedInvoice {
    // Expectations rather than assertions, because a fatal gtest assertion returns and a
    // constructor cannot hold one. With parse false the page stays as LoadPage left it.
    explicit OpenedInvoice(const std::filesystem::path& file, bool parse = true) : document(PDSDK_NewDocument()) {
        EXPECT_EQ(document->LoadFromFile(file.string().c_str(), 0), 0);
        page.reset(document->LoadPage(0));
        if (parse)
            page->ParseContent();
    }
    // The text object of the page that reads exactly so.
    IPDF_PageObject* TextObject(const std::u16string& text) {
        for (int i = 0; i < page->CountObjects(); ++i) {
            IPDF_PageObject* object = page->GetObject(i);
            IPDF_TextObject* shown = object->AsTextObject();
            // The buffer takes 64 code units. Cutting it to the count GetText answers drops the
            // trailing NULs, which would otherwise make the comparison with text fail.
            std::u16string read(64, u'\0');
            if (shown)
                read.resize(static_cast<size_t>(shown->GetText(read.data(), static_cast<int>(read.size()))));
            if (shown && read == text)
                return object;
        }
        // Records the failure here and answers null, so a caller must still stop before using the
        // object.
        ADD_FAILURE() << Utf8(text) << " is not on the page";
        return nullptr;
    }
    // Declared before page, and so destroyed after it: the page is released while its document
    // still exists.
    pelcaro_test::DocumentPtr document;
    pelcaro_test::Released<IPDF_Page> page;
};

// The static local writes the file once per run of the program. Tests share it, so they may change
// a page in memory but must not save over the file.
std::filesystem::path PlainInvoiceFile() {
    static const std::filesystem::path file = WriteInvoice(PlainInvoiceLayout(), "plain_invoice");
    return file;
}

}  // namespace

TEST(InvoiceFaults, IndexesOutsideTheItemsGiveEmptyValues) {
    RecognizedInvoice invoice(PlainInvoiceFile());
    IPDF_InvoiceRecognizer& r = invoice.Recognizer();
    ASSERT_EQ(r.GetField10Count(), 2);
    // With two items, 2 is the first index past the end. The extreme values also catch an index
    // check that does arithmetic on the index before comparing it.
    for (int index : {-1, 2, INT_MAX, INT_MIN}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(r.GetField10Item(index)[0], u'\0');
        EXPECT_EQ(r.GetField11Item(index)[0], u'\0');
        EXPECT_EQ(r.GetField12Item(index)[0], u'\0');
        EXPECT_EQ(r.GetField13Integer(index), 0);
        EXPECT_EQ(r.GetField14Number(index), 0);
        EXPECT_EQ(r.GetField15Number(index), 0);
        EXPECT_EQ(r.GetField16Number(index), 0);
        EXPECT_EQ(r.GetField17Number(index), 0);
    }
    EXPECT_EQ(r.GetCellCount(), 0);
    EXPECT_EQ(r.GetCellValue1(0, 1), 0);
    EXPECT_EQ(r.GetCellValue2(0), 0);
    EXPECT_EQ(r.GetCellValue3(0, 1, 2), 0);
    EXPECT_EQ(r.GetCellValue4(0, 1), 0);
    EXPECT_EQ(r.GetCellValue5(0, 1, 2, 3), 0);
    r.NoOperation();
}

TEST(InvoiceFaults, NumbersReadThousandsSeparatorsAndBothYenSigns) {
    struct NumberCase {
        std::u16string text;
        float number;
    };
    // A comma continues a number only before a group of exactly three digits: "1,060.00" reads
    // 1060, while "1,2" and "1,0600" both stop at 1. A number must begin with a digit after its
    // sign, so ".5" reads 0. A unit or percent sign after the digits ends the number.
    const NumberCase numbers[] = {
        {u"1,060.00", 1060},
        {u"¥1,060.00", 1060},
        {u"￥1060.00", 1060},
        {u"13%", 13},
        {u"-2.5", -2.5f},
        {u"+3", 3},
        {u"1060.00元", 1060},
        {u"12,345,678.5", 12345678.5f},
        {u"1,2", 1},
        {u"1,0600", 1},
        {u".5", 0},
        {u"abc", 0},
        {u"", 0},
    };
    for (const NumberCase& c : numbers)
        EXPECT_FLOAT_EQ(ReadPrintedNumber(c.text), c.number) << Utf8(c.text);
    struct IntegerCase {
        std::u16string text;
        int32_t integer;
    };
    // Integers follow stricter rules: a leading plus gives 0 although ReadPrintedNumber accepts
    // it, a fraction is cut off, and values beyond 32 bits stop at the nearest limit instead of
    // wrapping.
    const IntegerCase integers[] = {
        {u"2.5", 2},
        {u"+3", 0},
        {u"-7", -7},
        {u"1,200", 1200},
        {u"99999999999", INT32_MAX},
        {u"-99999999999", INT32_MIN},
        {u"", 0},
    };
    for (const IntegerCase& c : integers)
        EXPECT_EQ(ReadPrintedInteger(c.text), c.integer) << Utf8(c.text);
}

TEST(InvoiceFaults, EachRecognitionStartsFromAnEmptyTable) {
    OpenedInvoice invoice(PlainInvoiceFile());
    OpenedInvoice blank(WriteInvoice(InvoiceLayout(), "blank"));
    pelcaro_test::Released<IPDF_InvoiceRecognizer> recognizer(PDSDK_CreateFapiaoRecg());
    // One recogniser goes from full to empty, back to full, then over the same page twice. The
    // last step would show four items instead of two if a pass added to the previous one.
    for (IPDF_Page* page : {invoice.page.get(), blank.page.get(), invoice.page.get(), invoice.page.get()}) {
        recognizer->Recognize(page);
        const bool read = page == invoice.page.get();
        EXPECT_EQ(recognizer->GetField10Count(), read ? 2 : 0);
        EXPECT_EQ(Utf8(recognizer->GetField1Text()), read ? "24312000000012345678" : "");
        EXPECT_EQ(Utf8(recognizer->GetField11Item(1)), read ? "大床房" : "");
        EXPECT_EQ(recognizer->GetField18Number(), read ? 500 : 0);
        EXPECT_EQ(FieldOf(*recognizer, kInvoiceTotalRow).items.size(), read ? 2u : 0u);
    }
    // Nothing to read: no page, or a page whose content was not parsed.
    OpenedInvoice unparsed(PlainInvoiceFile(), false);
    // The null page directly follows a full read, so values left over from it would show. The cast
    // gives both entries of the braced list one type, without which the loop would not compile.
    for (IPDF_Page* page : {static_cast<IPDF_Page*>(nullptr), unparsed.page.get()}) {
        recognizer->Recognize(page);
        EXPECT_EQ(recognizer->GetField10Count(), 0);
        EXPECT_EQ(Utf8(recognizer->GetField1Text()), "");
        EXPECT_EQ(recognizer->GetField20Number(), 0);
    }
}

TEST(InvoiceFaults, AFontWithoutHeightSpansCharactersAtItsSize) {
    // A font whose descriptor gives it an ascent equal to its descent.
    objects_test::HandMadePage page;
    // Entries of page.objects are numbered from 6: the font is object 6 and its descriptor object
    // 7.
    page.resources = "/Font << /Flat 6 0 R >>";
    page.content = "BT /Flat 10 Tf 20 100 Td (AB) Tj ET";
    page.objects = {
        "<< /Type /Font /Subtype /TrueType /BaseFont /Flat /FirstChar 65 /LastChar 66 /Widths [600 600] "
        "/Encoding /WinAnsiEncoding /FontDescriptor 7 0 R >>",
        "<< /Type /FontDescriptor /FontName /Flat /Flags 32 /FontBBox [0 0 1000 300] /ItalicAngle 0 "
        "/Ascent 300 /Descent 300 /CapHeight 300 /StemV 80 >>",
    };
    objects_test::OpenedPage opened(page);
    ASSERT_TRUE(opened.Loaded());
    const PageTextObject* text = opened.Model().begin()->get()->AsText();
    ASSERT_NE(text, nullptr);
    // Guards the premise: if the engine put other metrics in place of the descriptor's, the span
    // below would prove nothing about a flat font.
    ASSERT_EQ(text->Font()->Ascent(), text->Font()->Descent());
    // Index 1 is the B. Each character advances 600/1000 of size 10, so B runs from 20 + 6 = 26 to
    // 32. Both vertical edges stand at baseline 100 plus size 10, not at the 103 that the ascent
    // of 300 would give.
    const InvoiceCharSpan span = GetCharSpan(*text, 1);
    EXPECT_FLOAT_EQ(span.x0, 26);
    EXPECT_FLOAT_EQ(span.x1, 32);
    EXPECT_FLOAT_EQ(span.y0, 110);
    EXPECT_FLOAT_EQ(span.y1, 110);
}

TEST(InvoiceFaults, HeadersWithoutTheirOwnCharactersAreNotLocatedByPosition) {
    // The unit header is spaced with an ideographic space, which its run of characters does
    // not pass: only the model and quantity headers have runs of their own.
    InvoiceLayout layout;
    layout.RunTogether(225, {{150, u"规格型号"}, {215, u"单\u3000位"}, {255, u"数量"}});
    // With fewer than two runs the object stays an ordinary text: here the issuer's name.
    layout.Text(420, 40, u"开票人：").After(7, u"单\u3000价金\u3000额");
    RecognizedInvoice invoice(WriteInvoice(layout, "spaced_headers"));
    const InvoiceFieldValue& model = FieldOf(invoice.Recognizer(), kInvoiceModel);
    const InvoiceFieldValue& quantity = FieldOf(invoice.Recognizer(), kInvoiceQuantity);
    ASSERT_TRUE(model.located && quantity.located);
    // Each ideograph advances by the size, 9: four of them reach from 150 to 186, and the two of
    // the quantity header from 255 to 273.
    EXPECT_FLOAT_EQ(model.keywordBox.left, 150);
    EXPECT_FLOAT_EQ(model.keywordBox.right, 186);
    EXPECT_FLOAT_EQ(quantity.keywordBox.left, 255);
    EXPECT_FLOAT_EQ(quantity.keywordBox.right, 273);
    EXPECT_FALSE(FieldOf(invoice.Recognizer(), kInvoiceUnit).located);
    EXPECT_FALSE(FieldOf(invoice.Recognizer(), kInvoiceUnitPrice).located);
    EXPECT_EQ(Utf8(FieldOf(invoice.Recognizer(), kInvoiceIssuer).value), "单价金额");
}

TEST(InvoiceFaults, TextTurnedAQuarterAtUnitScaleIsIgnored) {
    struct Case {
        float degrees;
        float scale;
        bool located;
    };
    // Only a quarter turn at scale 1 hides the text. The 45 degree case shows that turning alone
    // does not, and the last case that a quarter turn at scale 2 does not either.
    const Case cases[] = {{0, 1, true}, {90, 1, false}, {270, 1, false}, {45, 1, true}, {90, 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.degrees << " degrees, scale " << c.scale);
        // Opened afresh for each case, since Transform and Rotate change the page's object and
        // would otherwise add up from case to case.
        OpenedInvoice invoice(PlainInvoiceFile());
        IPDF_PageObject* total = invoice.TextObject(u"合计");
        ASSERT_NE(total, nullptr);
        if (c.scale != 1) {
            pelcaro_test::Released<IPDF_Matrix> scale(PDSDK_NewMatrix(c.scale, 0, 0, c.scale, 0, 0));
            total->Transform(scale.get());
        }
        total->Rotate(c.degrees);
        pelcaro_test::Released<IPDF_InvoiceRecognizer> recognizer(PDSDK_CreateFapiaoRecg());
        recognizer->Recognize(invoice.page.get());
        EXPECT_EQ(FieldOf(*recognizer, kInvoiceTotalRow).located, c.located);
    }
}
