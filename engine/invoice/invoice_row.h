// InvoiceRow: text lines that share one height, left to right: a row of the item table, or
// the lines of one item name. A row refers to its lines; it owns none.
#pragma once

#include <string>
#include <vector>

#include "invoice/invoice_box.h"

class InvoiceTextLine;

class InvoiceRow {
public:
    const std::vector<InvoiceTextLine*>& Lines() const { return lines_; }
    std::vector<InvoiceTextLine*>& Lines() { return lines_; }
    const InvoiceBox& Box() const { return box_; }

    // Takes the line in its place when the row is empty or the line's bottom, top or middle
    // lies within a unit of the row's; false when it does not fit.
    bool AddLine(InvoiceTextLine* line);
    // Appends the line in reading order, leaving the box as it is.
    void AppendLine(InvoiceTextLine* line) { lines_.push_back(line); }
    // The lines' texts joined in order.
    std::u16string GetText() const;

private:
    std::vector<InvoiceTextLine*> lines_;
    InvoiceBox box_;
};
