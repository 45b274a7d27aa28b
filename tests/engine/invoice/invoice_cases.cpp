/*
 * Builds sample invoice pages together with the answers expected from them. The part functions
 * print a piece of the page into the case's layout and, next to it, record the fields the
 * recogniser should yield and the text rows pdftotext should show. A modern invoice is put
 * together from these parts, with the column headers and the date open to variation, while the
 * older layout and the meeting notice are written out whole. Printed text and expected values are
 * separate literals, so a change to one has to be made in the other as well.
 */
#include "invoice_cases.h"

namespace invoice_test {

namespace {

// The colour of the year, month and day marks in the case that prints them apart from the digits.
constexpr int kGray = 0x808080;

// The parts of an invoice page. Each prints its texts and notes what the recogniser should
// read of them and what pdftotext shows.

void ModernHeading(InvoiceCase& c, const std::u16string& shownDate, const std::u16string& date,
                   void (*printDate)(InvoiceLayout&)) {
    c.layout.Text(200, 372, u"电子发票（普通发票）", 16);
    c.layout.Text(420, 350, u"发票号码：").After(7, u"24312000000012345678");
    c.layout.Text(420, 334, u"开票日期：");
    // The date continues from the label printed just before it, so nothing may be printed in
    // between.
    printDate(c.layout);
    c.number = u"24312000000012345678";
    // The date to be read and the date shown can differ: 20240315 on the page is expected as
    // 2024年03月15日.
    c.date = date;
    c.shownInPlace.push_back({u"发票号码：", u"24312000000012345678"});
    c.shownInPlace.push_back({u"开票日期：", shownDate});
}

void PrintedDate(InvoiceLayout& layout) { layout.After(7, u"2024年03月15日"); }

// Buyer and seller stand side by side with the same labels at the same heights. Only the position
// tells them apart, and pdftotext shows both names on one line, buyer first.
void ModernParties(InvoiceCase& c) {
    c.layout.Stacked(22, 302, 12, u"购买方信息");
    c.layout.Text(40, 292, u"名称：").After(7, u"北京示例科技有限公司");
    c.layout.Text(40, 272, u"统一社会信用代码/纳税人识别号：").After(7, u"91110108MA01ABCD2X");
    c.layout.Stacked(312, 302, 12, u"销售方信息");
    c.layout.Text(330, 292, u"名称：").After(7, u"上海样例餐饮管理有限公司");
    c.layout.Text(330, 272, u"统一社会信用代码/纳税人识别号：").After(7, u"91310115MA1K4XYZ3P");
    c.buyerName = u"北京示例科技有限公司";
    c.buyerTaxNumber = u"91110108MA01ABCD2X";
    c.sellerName = u"上海样例餐饮管理有限公司";
    c.sellerTaxNumber = u"91310115MA1K4XYZ3P";
    c.shownInPlace.push_back({u"名称：", c.buyerName, u"名称：", c.sellerName});
    // The label is given by its last part only; the page prints a longer one that ends in these
    // characters.
    c.shownInPlace.push_back({u"纳税人识别号：", c.buyerTaxNumber, u"纳税人识别号：", c.sellerTaxNumber});
}

void SeparateHeaders(InvoiceCase& c) {
    c.layout.Row(225, {{40, u"项目名称"},
                       {150, u"规格型号"},
                       {215, u"单位"},
                       {255, u"数量"},
                       {300, u"单价"},
                       {360, u"金额"},
                       {420, u"税率/征收率"},
                       {500, u"税额"}});
    c.shownInPlace.push_back({u"项目名称", u"规格型号", u"单位", u"数量", u"单价", u"金额", u"税率/征收率", u"税额"});
}

// Prints the same headers at the same places as SeparateHeaders, but the seven after the first go
// out in two runs instead of one text per column. The expected row is therefore identical.
void RunTogetherHeaders(InvoiceCase& c) {
    c.layout.Text(40, 225, u"项目名称");
    c.layout.RunTogether(225, {{150, u"规格型号"}, {215, u"单位"}, {255, u"数量"}});
    c.layout.RunTogether(225, {{300, u"单价"}, {360, u"金额"}, {420, u"税率/征收率"}, {500, u"税额"}});
    c.shownInPlace.push_back({u"项目名称", u"规格型号", u"单位", u"数量", u"单价", u"金额", u"税率/征收率", u"税额"});
}

// The figures have to agree with ModernTotals: amounts 100 + 400 = 500, and tax at 6% is 6 + 24 =
// 30.
void TwoItems(InvoiceCase& c) {
    c.layout.Row(210, {{40, u"*餐饮服务*餐费"},
                       {150, u"标准"},
                       {217, u"次"},
                       {260, u"1"},
                       {300, u"100.00"},
                       {360, u"100.00"},
                       {430, u"6%"},
                       {500, u"6.00"}});
    c.layout.Row(196, {{40, u"*住宿服务*住宿费"},
                       {150, u"大床房"},
                       {217, u"晚"},
                       {260, u"2"},
                       {300, u"200.00"},
                       {360, u"400.00"},
                       {430, u"6%"},
                       {500, u"24.00"}});
    // Quantity, price, amount, rate and tax close each entry. The rate is in percent, so 6% is 6
    // and not 0.06.
    c.items = {{u"*餐饮服务*餐费", u"标准", u"次", 1, 100, 100, 6, 6},
               {u"*住宿服务*住宿费", u"大床房", u"晚", 2, 200, 400, 6, 24}};
    c.shownInPlace.push_back({u"*餐饮服务*餐费", u"标准", u"次", u"1", u"100.00", u"100.00", u"6%", u"6.00"});
    c.shownInPlace.push_back({u"*住宿服务*住宿费", u"大床房", u"晚", u"2", u"200.00", u"400.00", u"6%", u"24.00"});
}

// Repeats the sums of TwoItems as fixed numbers, 500 + 30 = 530, so items that add up differently
// need totals of their own.
void ModernTotals(InvoiceCase& c) {
    c.layout.Text(80, 160, u"合计");
    // The half-width ¥ is printed in the Latin font here; the full-width ￥ of other cases stays in
    // the layout's usual one.
    c.layout.Text(360, 160, u"¥500.00").InLatinFont().Text(500, 160, u"¥30.00").InLatinFont();
    c.layout.Text(40, 140, u"价税合计（大写）").After(7, u"伍佰叁拾圆整");
    c.layout.Text(400, 140, u"（小写）").After(7, u"¥530.00").InLatinFont();
    c.total = 500;
    c.totalTax = 30;
    c.totalInWords = u"伍佰叁拾圆整";
    c.totalInFigures = 530;
    c.shownInPlace.push_back({u"合计", u"¥500.00", u"¥30.00"});
    c.shownInPlace.push_back({u"价税合计（大写）", u"伍佰叁拾圆整", u"（小写）", u"¥530.00"});
}

void ModernFooter(InvoiceCase& c) {
    c.layout.Stacked(22, 110, 12, u"备注");
    c.layout.Text(40, 98, u"无");
    c.layout.Text(420, 40, u"开票人：").After(7, u"王五");
    // The issuer is checked only in the shown text, since the case has no field for that name.
    c.shownInPlace.push_back({u"开票人：", u"王五"});
}

constexpr char16_t kDate[] = u"2024年03月15日";

// The modern invoice, with its column headers and its date printed as asked.
InvoiceCase ModernInvoice(std::string name, void (*headers)(InvoiceCase&) = SeparateHeaders,
                          const std::u16string& shownDate = kDate, const std::u16string& date = kDate,
                          void (*printDate)(InvoiceLayout&) = PrintedDate) {
    // The invoice code is never set, so these pages expect it to be empty.
    InvoiceCase c;
    c.name = std::move(name);
    ModernHeading(c, shownDate, date, printDate);
    ModernParties(c);
    headers(c);
    TwoItems(c);
    ModernTotals(c);
    ModernFooter(c);
    return c;
}

InvoiceCase ItemRunningOnInvoice() {
    InvoiceCase c = ModernInvoice("item_running_on");
    // Stands 10 below the second item and at the x of the name column, so it continues that item's
    // name. The full-width brackets on the page are expected as half-width ones in the name.
    c.layout.Text(40, 186, u"（含早餐）");
    c.items[1].name = u"*住宿服务*住宿费(含早餐)";
    c.shownInPlace.push_back({u"（含早餐）"});
    return c;
}

// One item whose figures need thousands separators: 10 * 1,000 = 10,000, 13% of that is 1,300, and
// together 11,300. The expected numbers are plain, without the commas.
InvoiceCase YenAndThousandsInvoice() {
    InvoiceCase c;
    c.name = "yen_and_thousands";
    ModernHeading(c, kDate, kDate, PrintedDate);
    ModernParties(c);
    SeparateHeaders(c);
    c.layout.Row(210, {{40, u"*办公用品*打印纸"},
                       {150, u"A4"},
                       {217, u"箱"},
                       {260, u"10"},
                       {300, u"1,000.00"},
                       {360, u"10,000.00"},
                       {430, u"13%"},
                       {500, u"1,300.00"}});
    // The only item's model goes on under it.
    c.layout.Text(150, 200, u"70g");
    // Mixes both forms of the yen sign in one row; each has to be read as part of an amount.
    c.layout.Text(80, 160, u"合计").Text(360, 160, u"¥10,000.00").InLatinFont().Text(500, 160, u"￥1,300.00");
    c.layout.Text(40, 140, u"价税合计（大写）").After(7, u"壹万壹仟叁佰圆整");
    c.layout.Text(400, 140, u"（小写）").After(7, u"￥11,300.00");
    ModernFooter(c);
    // The model's two lines, A4 and 70g, are joined without a space.
    c.items = {{u"*办公用品*打印纸", u"A470g", u"箱", 10, 1000, 10000, 13, 1300}};
    c.total = 10000;
    c.totalTax = 1300;
    c.totalInWords = u"壹万壹仟叁佰圆整";
    c.totalInFigures = 11300;
    c.shownInPlace.push_back(
        {u"*办公用品*打印纸", u"A4", u"箱", u"10", u"1,000.00", u"10,000.00", u"13%", u"1,300.00"});
    c.shownInPlace.push_back({u"合计", u"¥10,000.00", u"￥1,300.00"});
    c.shownInPlace.push_back({u"价税合计（大写）", u"壹万壹仟叁佰圆整", u"（小写）", u"￥11,300.00"});
    return c;
}

// An older layout: invoice code, labels of three characters, a cipher area, keywords with
// their colon printed apart and the shorter wordings of the keywords.
InvoiceCase OlderInvoice() {
    InvoiceCase c;
    c.name = "older_layout";
    // A reference, so that printing through it fills the case's own layout.
    InvoiceLayout& l = c.layout;
    l.Text(200, 372, u"增值税电子普通发票", 16);
    l.Text(420, 364, u"发票代码:").After(7, u"044031900111");
    l.Text(420, 350, u"发票号码:").After(7, u"12345678");
    l.Text(420, 336, u"开票日期:").After(7, u"2023年11月02日");
    l.Stacked(22, 300, 14, u"购买方");
    // The colon is a text of its own, 1 away from the keyword. The shown row still has them as
    // one, because spaces are removed before comparing.
    l.Text(40, 296, u"名称").After(1, u":").After(7, u"深圳市测试贸易有限公司");
    l.Text(40, 282, u"纳税人识别号:").After(7, u"914403001922038216");
    l.Stacked(330, 300, 14, u"密码区");
    // The cipher lines sit beside the buyer's name and tax number, only 3 lower. They belong to no
    // expected field and must not end up in either.
    l.Text(345, 293, u"03<*6>+9/-<1*8>2<<5");
    l.Text(345, 279, u"<97+>3/*01-6>-+<*4");
    l.Row(240, {{40, u"货物或应税劳务、服务名称"},
                {155, u"规格型号"},
                {215, u"单位"},
                {255, u"数量"},
                {300, u"单价"},
                {360, u"金额"},
                {430, u"税率"},
                {500, u"税额"}});
    l.Row(225, {{40, u"*信息技术服务*软件服务费"},
                {155, u"V2"},
                {217, u"项"},
                {260, u"3"},
                {300, u"1000.00"},
                {360, u"3000.00"},
                {430, u"6%"},
                {500, u"180.00"}});
    l.Text(80, 170, u"合计").Text(360, 170, u"￥3000.00").Text(500, 170, u"￥180.00");
    l.Text(40, 150, u"价税合计(大写)").After(7, u"叁仟壹佰捌拾圆整");
    l.Text(400, 150, u"(小写)").After(7, u"￥3180.00");
    l.Stacked(22, 110, 14, u"销售方");
    l.Text(40, 106, u"名称").After(1, u":").After(7, u"广州市样本电子有限公司");
    l.Text(40, 92, u"纳税人识别号:").After(7, u"91440101MA5CXXXX1Y");
    l.Stacked(330, 110, 14, u"备注");
    // A remark with a number in it, level with the seller's lines; it is not part of any expected
    // field.
    l.Text(345, 96, u"订单号 8848");
    l.Text(40, 40, u"收款人:").After(7, u"张三");
    l.Text(220, 40, u"复核:").After(7, u"李四");
    l.Text(400, 40, u"开票人:").After(7, u"王五");
    c.code = u"044031900111";
    c.number = u"12345678";
    c.date = u"2023年11月02日";
    c.buyerName = u"深圳市测试贸易有限公司";
    c.buyerTaxNumber = u"914403001922038216";
    c.sellerName = u"广州市样本电子有限公司";
    c.sellerTaxNumber = u"91440101MA5CXXXX1Y";
    c.items = {{u"*信息技术服务*软件服务费", u"V2", u"项", 3, 1000, 3000, 6, 180}};
    c.total = 3000;
    c.totalTax = 180;
    c.totalInWords = u"叁仟壹佰捌拾圆整";
    c.totalInFigures = 3180;
    // Built from the fields set above, so it has to come after them; earlier, those entries would
    // be empty.
    c.shownInPlace = {
        {u"发票代码:", c.code},
        {u"发票号码:", c.number},
        {u"开票日期:", c.date},
        {u"名称:", c.buyerName},
        {u"纳税人识别号:", c.buyerTaxNumber},
        {u"名称:", c.sellerName},
        {u"纳税人识别号:", c.sellerTaxNumber},
        {u"*信息技术服务*软件服务费", u"V2", u"项", u"3", u"1000.00", u"3000.00", u"6%", u"180.00"},
        {u"合计", u"￥3000.00", u"￥180.00"},
        {u"价税合计(大写)", c.totalInWords, u"(小写)", u"￥3180.00"},
        {u"收款人:", u"张三", u"复核:", u"李四", u"开票人:", u"王五"},
    };
    return c;
}

// An ordinary page with a date and numbers on it. No field is filled in, so the recogniser is
// expected to leave even the date empty.
InvoiceCase NotAnInvoice() {
    InvoiceCase c;
    c.name = "meeting_notice";
    c.layout.Text(40, 350, u"会议通知", 16);
    c.layout.Text(40, 320, u"各位同事：本周五下午三点在三楼会议室召开季度总结会议。");
    c.layout.Text(40, 300, u"请提前准备好本部门的工作汇报材料，并于周四前发送至行政部。");
    c.layout.Text(40, 280, u"Quarterly review on Friday at 3 pm, room 301.");
    c.layout.Text(400, 100, u"行政部");
    c.layout.Text(400, 84, u"2024年3月11日");
    c.shownInPlace = {{u"会议通知"}, {u"行政部"}};
    return c;
}

}  // namespace

std::vector<InvoiceCase> InvoiceCases() {
    std::vector<InvoiceCase> cases;
    cases.push_back(ModernInvoice("plain"));
    // The same page and the same answers as the plain case, only drawn through a form.
    InvoiceCase inForm = ModernInvoice("plain_in_form");
    inForm.inForm = true;
    cases.push_back(std::move(inForm));
    cases.push_back(OlderInvoice());
    // Digits and marks are six separate texts, the marks in gray, yet the date must read as in the
    // plain case. The lambda captures nothing, as it has to convert to a plain function pointer.
    cases.push_back(ModernInvoice("date_apart_from_marks", SeparateHeaders, kDate, kDate, [](InvoiceLayout& l) {
        l.After(7, u"2024").After(8, u"年", kGray).After(8, u"03").After(8, u"月", kGray);
        l.After(8, u"15").After(8, u"日", kGray);
    }));
    // A date with hyphens is expected back as printed, while the eight digits of the next case are
    // turned into the form with marks.
    cases.push_back(ModernInvoice("date_with_hyphens", SeparateHeaders, u"2024-03-15", u"2024-03-15",
                                  [](InvoiceLayout& l) { l.After(7, u"2024-03-15"); }));
    cases.push_back(ModernInvoice("date_as_eight_digits", SeparateHeaders, u"20240315", kDate,
                                  [](InvoiceLayout& l) { l.After(7, u"20240315"); }));
    cases.push_back(ModernInvoice("run_together_headers", RunTogetherHeaders));
    cases.push_back(ItemRunningOnInvoice());
    cases.push_back(YenAndThousandsInvoice());
    // Nothing is printed and nothing expected: a page without text must give empty fields.
    InvoiceCase blank;
    blank.name = "blank";
    cases.push_back(std::move(blank));
    cases.push_back(NotAnInvoice());
    return cases;
}

// Each call builds the page anew, so a test can change its layout without affecting another.
InvoiceLayout PlainInvoiceLayout() { return ModernInvoice("plain").layout; }

}  // namespace invoice_test
