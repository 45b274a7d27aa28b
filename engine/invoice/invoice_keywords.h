// The printed keywords by which the e-invoice recogniser finds each field of an invoice.
//
// Keywords use the ASCII colon and parentheses (the page's fullwidth forms are read as
// these). A "%" that is not the first character separates two alternative wordings; a "/"
// inside a wording separates parts that may be printed as separate texts.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

// The fields in the order of the keyword table.
enum InvoiceField : int {
    kInvoiceCode = 0,
    kInvoiceNumber = 1,
    kInvoiceDate = 2,
    kInvoiceCipherAreaLabel = 3,  // printed one character per line
    kInvoiceBuyerLabel = 4,       // printed one character per line
    kInvoiceBuyerName = 5,
    kInvoiceBuyerTaxNumber = 6,
    kInvoiceSellerLabel = 7,  // printed one character per line
    kInvoiceSellerName = 8,
    kInvoiceSellerTaxNumber = 9,
    kInvoiceItemName = 10,  // the first column of the item table
    kInvoiceModel = 11,
    kInvoiceUnit = 12,
    kInvoiceQuantity = 13,
    kInvoiceUnitPrice = 14,
    kInvoiceAmount = 15,
    kInvoiceTaxRate = 16,
    kInvoiceTaxAmount = 17,  // the last column of the item table
    kInvoiceTotalRow = 18,
    kInvoiceTotalInWords = 19,
    kInvoiceTotalInFigures = 20,
    kInvoiceRemarksLabel = 21,  // printed one character per line
    kInvoicePayee = 22,
    kInvoiceReviewer = 23,
    kInvoiceIssuer = 24,
    kInvoiceFieldCount = 25,
};

// The keyword of a field, as the table writes it ("%" and all).
std::u16string_view InvoiceKeyword(int field);
// The wordings of a keyword: the text before and after its "%", or the keyword alone.
std::vector<std::u16string_view> KeywordAlternatives(std::u16string_view keyword);

// The length of the longest keyword as the table writes it.
size_t LongestKeywordLength();

// The text is one of the keywords as the table writes it.
bool EqualsAnyKeyword(std::u16string_view text);
// The text is one wording of one of the keywords.
bool EqualsAnyKeywordAlternative(std::u16string_view text);
// The text occurs inside one of the keywords as the table writes them.
bool InsideAnyKeyword(std::u16string_view text);
