// InvoiceFieldValue: what the e-invoice recogniser found for one keyword of its table.
#pragma once

#include <string>
#include <vector>

#include "invoice/invoice_box.h"

class InvoiceTextLine;

struct InvoiceFieldValue {
    // Where the keyword stands on the page; all 0 until it is located.
    InvoiceBox keywordBox;
    bool located = false;
    // The text printed beside the keyword.
    std::u16string value;
    // The texts of a column of the item table, or of the total row.
    std::vector<std::u16string> items;
    // The lines of the item-name column, top to bottom, while a recognition runs.
    std::vector<InvoiceTextLine*> itemLines;
};
