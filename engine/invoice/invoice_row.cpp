/*
 * Gathers text lines of about the same height into a row, keeping them sorted by left edge as they
 * are added and widening the row's box to cover each.
 */
#include "invoice/invoice_row.h"

#include <algorithm>
#include <cmath>

#include "invoice/invoice_text_line.h"

namespace {

// Lines of one row have a bottom, top or middle this close to the row's.
constexpr float kRowTolerance = 1;

}  // namespace

bool InvoiceRow::AddLine(InvoiceTextLine* line) {
    const InvoiceBox& box = line->Box();
    if (lines_.empty()) {
        lines_.push_back(line);
        box_ = box;
        return true;
    }
    // One close edge is enough: a row from 100 to 110 takes a line from 100.4 to 118.
    if (std::fabs(box_.bottom - box.bottom) >= kRowTolerance && std::fabs(box_.top - box.top) >= kRowTolerance &&
        std::fabs(box_.Middle() - box.Middle()) >= kRowTolerance)
        return false;
    // A line with an equal left edge goes before the one already there.
    const auto before = std::find_if(lines_.begin(), lines_.end(),
                                     [&](const InvoiceTextLine* other) { return other->Box().left >= box.left; });
    lines_.insert(before, line);
    box_ = box_.United(box);
    return true;
}

std::u16string InvoiceRow::GetText() const {
    std::u16string text;
    for (const InvoiceTextLine* line : lines_)
        text += line->GetText();
    return text;
}
