// The item table: lines that straddle two columns, amounts that lead their header, names
// whose category is broken over two lines, a first column without its header wording, and a
// table without a total row.
#include <gtest/gtest.h>

#include "invoice_cases.h"

using namespace invoice_test;

namespace {

// Column headers at their usual places; the first column's header may be worded otherwise and
// the quantity's header moved.
InvoiceLayout Headers(const std::u16string& itemNames = u"项目名称", float quantityX = 255) {
    InvoiceLayout layout;
    layout.Row(225, {{40, itemNames},
                     {150, u"规格型号"},
                     {215, u"单位"},
                     {quantityX, u"数量"},
                     {300, u"单价"},
                     {360, u"金额"},
                     {420, u"税率"},
                     {500, u"税额"}});
    return layout;
}

}  // namespace

TEST(InvoiceTable, ALineOverTwoColumnsIsSplitBetweenThem) {
    // 单位 spans 215 to 233 and 数量 240 to 258; "个" (224 to 233) and "2" are 3 units apart, so
    // they join into one line that reaches under both.
    InvoiceLayout layout = Headers(u"项目名称", 240);
    layout.Row(210, {{40, u"*餐饮服务*餐费"},
                     {150, u"标准"},
                     {224, u"个"},
                     {236, u"2"},
                     {300, u"100.00"},
                     {360, u"200.00"},
                     {420, u"6%"}});
    // The tax amount ends a few units before its header, right of the tax-rate header.
    layout.Text(472, 210, u"12.00");
    RecognizedInvoice invoice(WriteInvoice(layout, "split_line"));
    IPDF_InvoiceRecognizer& r = invoice.Recognizer();
    ASSERT_EQ(r.GetField10Count(), 1);
    EXPECT_EQ(Utf8(r.GetField12Item(0)), "个");
    EXPECT_EQ(r.GetField13Integer(0), 2);
    EXPECT_FLOAT_EQ(r.GetField15Number(0), 200);
    EXPECT_FLOAT_EQ(r.GetField17Number(0), 12);
}

TEST(InvoiceTable, ANameWhoseCategoryBreaksOverTwoLinesKeepsBoth) {
    InvoiceLayout layout = Headers();
    layout.Text(40, 210, u"*餐饮").Text(360, 210, u"100.00");
    layout.Text(40, 198, u"服务*餐费");
    layout.Text(40, 184, u"*住宿服务*住宿费").Text(360, 184, u"400.00");
    RecognizedInvoice invoice(WriteInvoice(layout, "broken_category"));
    IPDF_InvoiceRecognizer& r = invoice.Recognizer();
    ASSERT_EQ(r.GetField10Count(), 2);
    EXPECT_EQ(Utf8(r.GetField10Item(0)), "*餐饮服务*餐费");
    EXPECT_EQ(Utf8(r.GetField10Item(1)), "*住宿服务*住宿费");
    EXPECT_FLOAT_EQ(r.GetField15Number(1), 400);
}

TEST(InvoiceTable, TheFirstColumnIsFoundLeftOfTheOtherHeadersWhateverItsWording) {
    InvoiceLayout layout = Headers(u"货物");
    layout.Text(40, 210, u"*餐饮服务*餐费").Text(360, 210, u"100.00");
    RecognizedInvoice invoice(WriteInvoice(layout, "first_column"));
    ASSERT_EQ(invoice.Recognizer().GetField10Count(), 1);
    EXPECT_EQ(Utf8(invoice.Recognizer().GetField10Item(0)), "*餐饮服务*餐费");
}

TEST(InvoiceTable, WithoutATotalRowEveryLineBelowTheHeadersJoinsTheTable) {
    for (const bool totalRow : {true, false}) {
        SCOPED_TRACE(totalRow);
        InvoiceLayout layout = Headers();
        layout.Text(40, 210, u"*餐饮服务*餐费").Text(360, 210, u"100.00");
        if (totalRow)
            layout.Text(80, 160, u"合计");
        layout.Text(360, 160, u"￥100.00");
        RecognizedInvoice invoice(WriteInvoice(layout, "total_row"));
        IPDF_InvoiceRecognizer& r = invoice.Recognizer();
        EXPECT_FLOAT_EQ(r.GetField15Number(0), 100);
        EXPECT_FLOAT_EQ(r.GetField15Number(1), totalRow ? 0 : 100);
        EXPECT_FLOAT_EQ(r.GetField18Number(), totalRow ? 100 : 0);
    }
}
