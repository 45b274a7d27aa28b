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
enum FapiaoField : int {
    kFapiaoInvoiceCode = 0,
    kFapiaoInvoiceNumber = 1,
    kFapiaoInvoiceDate = 2,
    kFapiaoCipherAreaLabel = 3,  // printed one character per line
    kFapiaoBuyerLabel = 4,       // printed one character per line
    kFapiaoBuyerName = 5,
    kFapiaoBuyerTaxNumber = 6,
    kFapiaoSellerLabel = 7,  // printed one character per line
    kFapiaoSellerName = 8,
    kFapiaoSellerTaxNumber = 9,
    kFapiaoItemName = 10,  // the first column of the item table
    kFapiaoModel = 11,
    kFapiaoUnit = 12,
    kFapiaoQuantity = 13,
    kFapiaoUnitPrice = 14,
    kFapiaoAmount = 15,
    kFapiaoTaxRate = 16,
    kFapiaoTaxAmount = 17,  // the last column of the item table
    kFapiaoTotalRow = 18,
    kFapiaoTotalInWords = 19,
    kFapiaoTotalInFigures = 20,
    kFapiaoRemarksLabel = 21,  // printed one character per line
    kFapiaoPayee = 22,
    kFapiaoReviewer = 23,
    kFapiaoIssuer = 24,
    kFapiaoFieldCount = 25,
};

// The keyword of a field, as the table writes it ("%" and all).
std::u16string_view FapiaoKeyword(int field);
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
