// Invoice pages written through the engine read back field by field, as pdftotext, which
// knows nothing of the recogniser, shows them.
#include <gtest/gtest.h>

#include <algorithm>

#include "IPDF_Page.h"
#include "IPDF_PageObject.h"
#include "invoice/invoice_recognizer.h"
#include "invoice_cases.h"

using namespace invoice_test;

namespace {

// Some line shows the texts in this order.
bool ShownInOrder(const std::vector<std::string>& lines, const std::vector<std::u16string>& texts) {
    // All texts must be found on the same line. A line that holds only some of them does not
    // count, even if another line holds the rest.
    return std::any_of(lines.begin(), lines.end(), [&texts](const std::string& line) {
        size_t at = 0;
        for (const std::u16string& text : texts) {
            // The texts are searched for in the half-width form, so a line is compared with what
            // HalfWidth returns and not with the text as the case spells it.
            const std::string shown = Utf8(HalfWidth(text));
            at = line.find(shown, at);
            if (at == std::string::npos)
                return false;
            // The next search starts after the characters just matched, so one stretch of a line
            // cannot serve two texts: the list "1", "1" needs two separate ones, and "6%" listed
            // after "12.00" must stand to its right.
            at += shown.size();
        }
        return true;
    });
}

// Used only in the failure message, to show the lines that were searched.
std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

}  // namespace

TEST(InvoiceRecognition, EachInvoiceYieldsTheFieldsPdftotextShowsInPlace) {
    for (const InvoiceCase& c : InvoiceCases()) {
        SCOPED_TRACE(c.name);
        std::filesystem::path file = WriteInvoice(c.layout, c.name);
        // The path is replaced before anything reads it, so for such a case both the text lines
        // and the recogniser come from the wrapped file.
        if (c.inForm)
            file = WrapPageInForm(file, 12, -8);

        const std::vector<std::string> lines = LayoutLinesWithoutSpaces(file);
        for (const std::vector<std::u16string>& shown : c.shownInPlace)
            EXPECT_TRUE(ShownInOrder(lines, shown)) << Utf8(shown.front()) << "... not in place in:\n" << Joined(lines);

        RecognizedInvoice invoice(file);
        ASSERT_NE(invoice.Page(), nullptr);
        // Proves that the wrapping took effect: the page itself holds nothing but one form, so the
        // fields checked below can only come from inside it.
        if (c.inForm) {
            ASSERT_EQ(invoice.Page()->CountObjects(), 1);
            EXPECT_EQ(invoice.Page()->GetObject(0)->GetType(), kPageObjectForm);
        }
        IPDF_InvoiceRecognizer& r = invoice.Recognizer();
        EXPECT_EQ(Utf8(r.GetField0Text()), Utf8(c.code));
        EXPECT_EQ(Utf8(r.GetField1Text()), Utf8(c.number));
        EXPECT_EQ(Utf8(r.GetField2Text()), Utf8(c.date));
        EXPECT_EQ(Utf8(r.GetField5Text()), Utf8(c.buyerName));
        EXPECT_EQ(Utf8(r.GetField6Text()), Utf8(c.buyerTaxNumber));
        EXPECT_EQ(Utf8(r.GetField8Text()), Utf8(c.sellerName));
        EXPECT_EQ(Utf8(r.GetField9Text()), Utf8(c.sellerTaxNumber));
        EXPECT_EQ(Utf8(r.GetField19Value()), Utf8(c.totalInWords));
        EXPECT_FLOAT_EQ(r.GetField18Number(), c.total);
        EXPECT_FLOAT_EQ(r.GetField18Number2(), c.totalTax);
        EXPECT_FLOAT_EQ(r.GetField20Number(), c.totalInFigures);
        // Fatal on a mismatch, because the loop below indexes the expected items by the
        // recogniser's count and would run past their end.
        ASSERT_EQ(r.GetField10Count(), static_cast<int>(c.items.size()));
        for (int i = 0; i < r.GetField10Count(); ++i) {
            SCOPED_TRACE(i);
            const ExpectedItem& item = c.items[static_cast<size_t>(i)];
            EXPECT_EQ(Utf8(r.GetField10Item(i)), Utf8(item.name));
            EXPECT_EQ(Utf8(r.GetField11Item(i)), Utf8(item.model));
            EXPECT_EQ(Utf8(r.GetField12Item(i)), Utf8(item.unit));
            EXPECT_EQ(r.GetField13Integer(i), item.quantity);
            EXPECT_FLOAT_EQ(r.GetField14Number(i), item.price);
            EXPECT_FLOAT_EQ(r.GetField15Number(i), item.amount);
            EXPECT_FLOAT_EQ(r.GetField16Number(i), item.rate);
            EXPECT_FLOAT_EQ(r.GetField17Number(i), item.tax);
        }
    }
}
