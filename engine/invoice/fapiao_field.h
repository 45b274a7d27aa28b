// CFapiaoField: what the e-invoice recogniser found for one keyword of its table.
#pragma once

#include <string>
#include <vector>

#include "invoice/fapiao_box.h"

class CFapiaoTextLine;

struct CFapiaoField {
    // Where the keyword stands on the page; all 0 until it is located.
    FapiaoBox keywordBox;
    bool located = false;
    // The text printed beside the keyword.
    std::u16string value;
    // The texts of a column of the item table, or of the total row.
    std::vector<std::u16string> items;
    // The lines of the item-name column, top to bottom, while a recognition runs.
    std::vector<CFapiaoTextLine*> itemLines;
};
