// The recogniser's table, the order of a recognition and the getters.
#include "invoice/fapiao_recognizer.h"

#include <algorithm>

#include "core/objects/object_list.h"
#include "invoice/fapiao_numbers.h"
#include "invoice/fapiao_row.h"
#include "invoice/fapiao_text_line.h"
#include "invoice/fapiao_text_fragment.h"

// Runs a recognition as a fixed sequence of steps over one shared field table, then serves the
// getters from that table. The steps hand lines to each other through a local PageText, and what
// outlives a run is text and boxes. Getters return pointers into the table, so a caller must copy
// a string before the next run clears it.
CPDSDK_FaPiaoRecognizer::CPDSDK_FaPiaoRecognizer(FapiaoPageObjectsOf pageObjectsOf) : pageObjectsOf_(pageObjectsOf) {}

void CPDSDK_FaPiaoRecognizer::Recognize(IPDF_Page* page) {
    // Cleared before the page is checked, so a null page or one without objects leaves empty
    // results, not those of the previous page.
    ClearTable();
    const CPDF_PageObjects* objects = page && pageObjectsOf_ ? pageObjectsOf_(page) : nullptr;
    if (objects)
        RecognizeObjects(*objects);
}

void CPDSDK_FaPiaoRecognizer::RecognizeObjects(const CPDF_PageObjects& page) {
    // Needed here too, since this method is public and can be called without Recognize.
    ClearTable();
    try {
        PageText text;
        CollectPieces(page, std::nullopt, text);
        LocateVerticalLabels(text.lines);
        LocateKeywordLines(text.lines, text.nameKeywordPieces, text.taxNumberKeywordPieces);
        ReadValuesRightOfKeywords(text.lines);
        ReadItemTable(text.lines);
        NormalizeInvoiceDate(text.lines);
        // The lines end with the run.
        FieldAt(kFapiaoItemName).itemLines.clear();
    } catch (...) {
        // Out of memory: nothing half-read is kept, and nothing escapes to the caller.
        ClearTable();
    }
}

void CPDSDK_FaPiaoRecognizer::ClearTable() { fields_.fill(CFapiaoField{}); }

// Copies the box, so the location stays readable after the line is gone.
void CPDSDK_FaPiaoRecognizer::LocateAt(int field, CFapiaoTextLine& line) {
    CFapiaoField& entry = FieldAt(field);
    entry.keywordBox = line.Box();
    entry.located = true;
    line.used = true;
}

const char16_t* CPDSDK_FaPiaoRecognizer::Value(int field) const { return Field(field).value.c_str(); }

const char16_t* CPDSDK_FaPiaoRecognizer::Item(int field, int32_t index) const {
    const std::vector<std::u16string>& items = Field(field).items;
    // The cast is reached only for a non-negative index; a negative one would turn into a huge
    // size_t.
    return index >= 0 && static_cast<size_t>(index) < items.size() ? items[static_cast<size_t>(index)].c_str() : u"";
}

float CPDSDK_FaPiaoRecognizer::ItemNumber(int field, int32_t index) const {
    return ReadFapiaoNumber(Item(field, index));
}

int32_t CPDSDK_FaPiaoRecognizer::GetField10Count() { return static_cast<int32_t>(Field(kFapiaoItemName).items.size()); }

int32_t CPDSDK_FaPiaoRecognizer::GetField13Integer(int32_t index) {
    return ReadFapiaoInteger(Item(kFapiaoQuantity, index));
}

// Counts only items that hold a number: if the first of three does not, which 0 reads the second
// and 1 the third. Too few numbers give 0, the same as a printed zero.
float CPDSDK_FaPiaoRecognizer::TotalRowAmount(size_t which) const {
    size_t seen = 0;
    for (const std::u16string& item : Field(kFapiaoTotalRow).items) {
        if (!HoldsFapiaoNumber(item))
            continue;
        if (seen++ == which)
            return ReadFapiaoNumber(item);
    }
    return 0;
}

float CPDSDK_FaPiaoRecognizer::GetField20Number() { return ReadFapiaoNumber(Field(kFapiaoTotalInFigures).value); }
