// The small rules the recogniser is built from: the text of a piece, its trimmed box, which
// pieces join into one line, and where a party's keywords and a value may stand.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/objects/pdf_page.h"
#include "core/objects/text_object.h"
#include "hand_made_pdf.h"
#include "invoice/invoice_recognizer.h"
#include "invoice/invoice_text.h"
#include "invoice/invoice_text_line.h"
#include "invoice/invoice_text_fragment.h"
#include "invoice_cases.h"
#include "implementation/page.h"

using namespace invoice_test;

namespace {

// The text objects of a page written from the layout, as pieces on the page.
class LayoutPieces {
public:
    explicit LayoutPieces(const InvoiceLayout& layout, const std::string& name = "rules")
        : invoice_(WriteInvoice(layout, name)) {
        for (const auto& object : static_cast<PageImpl*>(invoice_.Page())->Model())
            if (const PageTextObject* text = object->AsText())
                pieces_.push_back(std::make_unique<InvoiceTextPiece>(*text, std::nullopt));
    }

    InvoiceTextPiece& operator[](size_t i) { return *pieces_.at(i); }
    size_t size() const { return pieces_.size(); }

private:
    RecognizedInvoice invoice_;
    std::vector<std::unique_ptr<InvoiceTextPiece>> pieces_;
};

// The recogniser's table after reading the page written from the layout.
struct RecognizedLayout {
    explicit RecognizedLayout(const InvoiceLayout& layout) : invoice(WriteInvoice(layout, "layout")) {}
    const InvoiceFieldValue& Field(int field) {
        return static_cast<InvoiceRecognizer&>(invoice.Recognizer()).Field(field);
    }
    RecognizedInvoice invoice;
};

}  // namespace

TEST(InvoicePieces, TextReadsFullwidthPunctuationAsAsciiAndDropsIdeographicSpaces) {
    struct Case {
        std::u16string printed;
        bool skipSpaces;
        std::u16string read;
    };
    const Case cases[] = {
        {u"发票号码：", true, u"发票号码:"},
        {u"（小写）", true, u"(小写)"},
        {u"名\u3000称 甲", false, u"名称 甲"},
        {u"名\u3000称 甲", true, u"名称甲"},
    };
    InvoiceLayout layout;
    for (const Case& c : cases)
        layout.Text(40, 300 - 20 * static_cast<float>(&c - cases), c.printed);
    LayoutPieces pieces(layout);
    ASSERT_EQ(pieces.size(), std::size(cases));
    for (size_t i = 0; i < pieces.size(); ++i) {
        std::u16string text;
        GetTextObjectText(text, pieces[i].Object(), cases[i].skipSpaces);
        EXPECT_EQ(Utf8(text), Utf8(cases[i].read)) << i;
    }
}

TEST(InvoicePieces, CodesWithoutUnicodeStandForThemselves) {
    // A composite font whose ToUnicode names only the first code.
    objects_test::HandMadePage page;
    page.resources = "/Font << /F2 6 0 R >>";
    page.content = "BT /F2 10 Tf 20 100 Td <00411234> Tj ET";
    page.objects = {
        "<< /Type /Font /Subtype /Type0 /BaseFont /Bare /Encoding /Identity-H /DescendantFonts [7 0 R] "
        "/ToUnicode 8 0 R >>",
        "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /Bare /CIDSystemInfo << /Registry (Adobe) "
        "/Ordering (Identity) /Supplement 0 >> /FontDescriptor 9 0 R /DW 1000 >>",
        objects_test::Stream("",
                             "/CIDInit /ProcSet findresource begin 12 dict begin begincmap "
                             "/CMapName /Bare def 1 begincodespacerange <0000> <FFFF> endcodespacerange "
                             "1 beginbfchar <0041> <6587> endbfchar endcmap end end"),
        "<< /Type /FontDescriptor /FontName /Bare /Flags 4 /FontBBox [0 -200 1000 800] /ItalicAngle 0 "
        "/Ascent 800 /Descent -200 /CapHeight 700 /StemV 80 >>",
    };
    objects_test::OpenedPage opened(page);
    ASSERT_TRUE(opened.Loaded());
    const PageTextObject* text = opened.Model().begin()->get()->AsText();
    ASSERT_NE(text, nullptr);
    std::u16string read;
    GetTextObjectText(read, *text, true);
    EXPECT_EQ(read, u"文\u1234");
}

TEST(InvoicePieces, TrimmedBoxLeavesOutTheRoomOfOuterSpaces) {
    // Chinese characters of the written font advance one em (10 units at size 10).
    InvoiceLayout layout;
    layout.Text(40, 300, u"   名称", 10)
        .Text(40, 280, u"名称   ", 10)
        .Text(40, 260, u"   ", 10)
        .Text(40, 240, u"名称", 10);
    LayoutPieces pieces(layout);
    ASSERT_EQ(pieces.size(), 4u);
    const InvoiceBox leading = pieces[0].GetTrimmedBox();
    EXPECT_FLOAT_EQ(leading.left, pieces[0].Box().right - 20);
    EXPECT_FLOAT_EQ(leading.right, pieces[0].Box().right);
    const InvoiceBox trailing = pieces[1].GetTrimmedBox();
    EXPECT_FLOAT_EQ(trailing.left, 40);
    EXPECT_FLOAT_EQ(trailing.right, 60);
    const InvoiceBox blank = pieces[2].GetTrimmedBox();
    EXPECT_FLOAT_EQ(blank.left, pieces[2].Box().left);
    EXPECT_FLOAT_EQ(blank.right, pieces[2].Box().right);
    EXPECT_EQ(leading.bottom, pieces[0].Box().bottom);
    EXPECT_EQ(leading.top, pieces[0].Box().top);
    EXPECT_TRUE(pieces[0].HasOuterSpace());
    EXPECT_TRUE(pieces[1].HasOuterSpace());
    EXPECT_FALSE(pieces[3].HasOuterSpace());
}

TEST(InvoiceLines, PiecesJoinByBaselineGapStyleAndKeyword) {
    constexpr int kRed = 0xC00000;
    struct Case {
        const char* name;
        std::u16string first;
        float secondX;  // the first piece starts at 100 on baseline 300
        float secondY;
        std::u16string second;
        int secondColor;
        bool joins;
    };
    // Each Chinese character is 10 units wide at size 10, so a two-character piece ends at 120.
    const Case cases[] = {
        {"same style, gap 5", u"甲乙", 125, 300, u"丙丁", 0, true},
        {"same style, gap 5.5", u"甲乙", 125.5f, 300, u"丙丁", 0, false},
        {"other colour, gap 4.5", u"甲乙", 124.5f, 300, u"丙丁", kRed, true},
        {"other colour, gap 5", u"甲乙", 125, 300, u"丙丁", kRed, false},
        {"baselines 4.5 apart", u"甲乙", 122, 295.5f, u"丙丁", 0, true},
        {"baselines 5 apart", u"甲乙", 122, 295, u"丙丁", 0, false},
        {"part of a keyword, gap 50", u"发票", 170, 300, u"号码", 0, true},
        {"part of a keyword, gap 51", u"发票", 171, 300, u"号码", 0, false},
        {"a whole keyword, gap 80", u"价税", 200, 300, u"合计(大写)", 0, true},
        {"a date character over 月", u"月", 101, 294, u"3", 0, true},
        {"a date character beside 月", u"月", 108, 294, u"3", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InvoiceLayout layout;
        layout.Text(100, 300, c.first, 10).Text(c.secondX, c.secondY, c.second, 10, c.secondColor);
        LayoutPieces pieces(layout);
        ASSERT_EQ(pieces.size(), 2u);
        InvoiceTextLine line;
        ASSERT_TRUE(line.AddPiece(&pieces[0], InvoiceTextLine::kJoinHorizontal));
        EXPECT_EQ(line.AddPiece(&pieces[1], InvoiceTextLine::kJoinHorizontal), c.joins);
    }
}

TEST(InvoiceLines, AKeywordLineTakesNoPieceOnItsRight) {
    InvoiceLayout layout;
    layout.Text(100, 300, u"发票号码", 10).Text(140, 300, u"：", 10);
    layout.Text(151, 300, u"甲", 10).Text(89, 300, u"乙", 10);
    LayoutPieces pieces(layout);
    ASSERT_EQ(pieces.size(), 4u);
    InvoiceTextLine line;
    line.AddPiece(&pieces[0], InvoiceTextLine::kJoinHorizontal);
    EXPECT_FALSE(line.keywordLine);
    ASSERT_TRUE(line.AddPiece(&pieces[1], InvoiceTextLine::kJoinHorizontal));
    EXPECT_TRUE(line.keywordLine);
    EXPECT_FALSE(line.AddPiece(&pieces[2], InvoiceTextLine::kJoinHorizontal));
    EXPECT_TRUE(line.AddPiece(&pieces[3], InvoiceTextLine::kJoinHorizontal));
    EXPECT_EQ(Utf8(line.GetText()), "乙发票号码:");
}

TEST(InvoiceLines, StackedCharactersJoinIntoOneColumnTopToBottom) {
    InvoiceLayout layout;
    // Printed bottom first; a character joins within 20 units of the column's top or bottom.
    layout.Text(20, 260, u"区").Text(21, 275, u"码").Text(20, 290, u"密").Text(20, 235, u"备");
    LayoutPieces pieces(layout);
    ASSERT_EQ(pieces.size(), 4u);
    InvoiceTextLine column;
    column.AddPiece(&pieces[0], InvoiceTextLine::kJoinVertical);
    EXPECT_TRUE(column.AddPiece(&pieces[1], InvoiceTextLine::kJoinVertical));
    EXPECT_TRUE(column.AddPiece(&pieces[2], InvoiceTextLine::kJoinVertical));
    // 25 units below the bottom character and 55 below the top one: too far.
    EXPECT_FALSE(column.AddPiece(&pieces[3], InvoiceTextLine::kJoinVertical));
    EXPECT_EQ(Utf8(column.GetText()), "密码区");
}

TEST(InvoiceKeywords, APartysKeywordsStartLessThan25UnitsRightOfItsLabel) {
    // The buyer's label ends at 31; its keywords start 24 or 25 units right of it.
    for (const auto& [x, located] : {std::pair{55.0f, true}, std::pair{56.0f, false}}) {
        SCOPED_TRACE(x);
        InvoiceLayout layout;
        layout.Stacked(22, 302, 12, u"购买方信息");
        layout.Text(x, 292, u"名称：").After(7, u"北京示例科技有限公司");
        RecognizedLayout page(layout);
        EXPECT_TRUE(page.Field(kInvoiceBuyerLabel).located);
        EXPECT_EQ(page.Field(kInvoiceBuyerName).located, located);
        EXPECT_EQ(page.Field(kInvoiceBuyerName).value.empty(), !located);
    }
}

TEST(InvoiceValues, AValueStandsRightOfItsKeywordOrJustOverItsEnd) {
    // "发票号码：" at 420, size 9, ends at 465; the (小写) keyword at 400 ends at 436.
    struct Case {
        int field;
        float x;
        float y;
        bool read;
    };
    const Case cases[] = {
        {kInvoiceNumber, 462, 350, true},   // starts 3 units before the keyword's end
        {kInvoiceNumber, 460, 350, false},  // 5 units before it
        {kInvoiceNumber, 474.5f, 350, true},       {kInvoiceNumber, 475, 350, false},  // 10 units right of it
        {kInvoiceNumber, 470, 341, true},                                              // a baseline 9 lower
        {kInvoiceNumber, 470, 340, false},                                             // 10 lower
        {kInvoiceTotalInFigures, 536, 140, true},  // the grand total may stand up to 120 right
        {kInvoiceTotalInFigures, 556, 140, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        InvoiceLayout layout;
        layout.Text(420, 350, u"发票号码：").Text(400, 140, u"（小写）").Text(c.x, c.y, u"123");
        RecognizedLayout page(layout);
        EXPECT_EQ(Utf8(page.Field(c.field).value), c.read ? "123" : "");
    }
}

TEST(InvoiceValues, TheCandidateNearerBothWaysWins) {
    struct Case {
        float firstX, firstY, secondX, secondY;
        const char* read;
    };
    // The keyword ends at 465 on baseline 350; "甲" is scanned before "乙".
    const Case cases[] = {
        {473, 344, 467, 350, "乙"},  // the second is nearer across and along
        {473, 350, 467, 344, "甲"},  // each is nearer one way: the first stays
    };
    for (const Case& c : cases) {
        InvoiceLayout layout;
        layout.Text(420, 350, u"发票号码：").Text(c.firstX, c.firstY, u"甲").Text(c.secondX, c.secondY, u"乙");
        RecognizedLayout page(layout);
        EXPECT_EQ(Utf8(page.Field(kInvoiceNumber).value), c.read);
    }
}
