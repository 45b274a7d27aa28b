// The invoice pages the recogniser's tests read, each with the fields it should yield and
// what pdftotext shows of them.
#pragma once

#include <string>
#include <vector>

#include "invoice_fixtures.h"

namespace invoice_test {

struct ExpectedItem {
    std::u16string name;
    std::u16string model;
    std::u16string unit;
    int quantity = 0;
    float price = 0;
    float amount = 0;
    float rate = 0;
    float tax = 0;
};

struct InvoiceCase {
    std::string name;
    InvoiceLayout layout;
    bool inForm = false;  // the page's content is drawn through a form XObject
    std::u16string code;
    std::u16string number;
    std::u16string date;
    std::u16string buyerName;
    std::u16string buyerTaxNumber;
    std::u16string sellerName;
    std::u16string sellerTaxNumber;
    std::vector<ExpectedItem> items;
    float total = 0;
    float totalTax = 0;
    std::u16string totalInWords;
    float totalInFigures = 0;
    // Texts pdftotext -layout shows on one line, in this order (spaces removed).
    std::vector<std::vector<std::u16string>> shownInPlace;
};

std::vector<InvoiceCase> InvoiceCases();

// The layout of the plain invoice, for tests that change one part of it.
InvoiceLayout PlainInvoiceLayout();

}  // namespace invoice_test
