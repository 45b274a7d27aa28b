// The recogniser's table, the order of a recognition and the getters.
#include "invoice/invoice_recognizer.h"

#include <algorithm>

#include "core/objects/object_list.h"
#include "invoice/invoice_numbers.h"
#include "invoice/invoice_row.h"
#include "invoice/invoice_text_line.h"
#include "invoice/invoice_text_fragment.h"

InvoiceRecognizer::InvoiceRecognizer(InvoicePageObjectsOf pageObjectsOf) : pageObjectsOf_(pageObjectsOf) {}

void InvoiceRecognizer::Recognize(IPDF_Page* page) {
    ClearTable();
    // The table is already empty here, so a null page or lookup leaves empty fields instead of the
    // previous page's.
    const ContentObjects* objects = page && pageObjectsOf_ ? pageObjectsOf_(page) : nullptr;
    if (objects)
        RecognizeObjects(*objects);
}

void InvoiceRecognizer::RecognizeObjects(const ContentObjects& page) {
    ClearTable();
    try {
        // Owns the pieces and lines that the steps below work on, so it has to live until the last
        // of them is done.
        PageText text;
        // Must run first, as it fills the lines and keyword pieces the later steps take. Objects
        // directly on the page have no form placement, hence no matrix.
        CollectPieces(page, std::nullopt, text);
        LocateVerticalLabels(text.lines);
        LocateKeywordLines(text.lines, text.nameKeywordPieces, text.taxNumberKeywordPieces);
        ReadValuesRightOfKeywords(text.lines);
        ReadItemTable(text.lines);
        NormalizeInvoiceDate(text.lines);
        // The lines end with the run.
        FieldAt(kInvoiceItemName).itemLines.clear();
    } catch (...) {
        // Out of memory: nothing half-read is kept, and nothing escapes to the caller.
        ClearTable();
    }
}

// Replaces every entry, so pointers handed out earlier by Value and Item must not be used
// afterwards.
void InvoiceRecognizer::ClearTable() { fields_.fill(InvoiceFieldValue{}); }

void InvoiceRecognizer::LocateAt(int field, InvoiceTextLine& line) {
    InvoiceFieldValue& entry = FieldAt(field);
    entry.keywordBox = line.Box();
    entry.located = true;
    line.used = true;
}

const char16_t* InvoiceRecognizer::Value(int field) const { return Field(field).value.c_str(); }

// An index outside the column gives an empty string, never null, which the number getters then
// read as 0.
const char16_t* InvoiceRecognizer::Item(int field, int32_t index) const {
    const std::vector<std::u16string>& items = Field(field).items;
    return index >= 0 && static_cast<size_t>(index) < items.size() ? items[static_cast<size_t>(index)].c_str() : u"";
}

float InvoiceRecognizer::ItemNumber(int field, int32_t index) const { return ReadPrintedNumber(Item(field, index)); }

int32_t InvoiceRecognizer::GetField10Count() { return static_cast<int32_t>(Field(kInvoiceItemName).items.size()); }

// Reading stops at the decimal point, so "2.5" gives 2.
int32_t InvoiceRecognizer::GetField13Integer(int32_t index) {
    return ReadPrintedInteger(Item(kInvoiceQuantity, index));
}

// Items without a number are not counted: with "合计", "¥1,060.00" and "¥137.80", which 0 gives 1060
// and which 1 gives 137.8. With fewer numbers than asked for, the result is 0.
float InvoiceRecognizer::TotalRowAmount(size_t which) const {
    size_t seen = 0;
    for (const std::u16string& item : Field(kInvoiceTotalRow).items) {
        if (!HoldsPrintedNumber(item))
            continue;
        if (seen++ == which)
            return ReadPrintedNumber(item);
    }
    return 0;
}

float InvoiceRecognizer::GetField20Number() { return ReadPrintedNumber(Field(kInvoiceTotalInFigures).value); }
