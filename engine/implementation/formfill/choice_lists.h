// The options of list boxes and combo boxes on the page: the row of each option of a list
// box as its appearance lays them out, and the drop-down list a combo box opens below (or
// above) itself, with how both show the chosen option.
#pragma once

#include <mupdf/pdf.h>

#include <string>
#include <vector>

#include "implementation/formfill/form_widgets.h"

namespace pdsdk::forms {

// The rows of a list box's options in page space, in option order.
std::vector<fz_rect> ListBoxRows(const WidgetInfo& widget);

// The option whose export value is the field's value; -1 when none is.
int ChosenOption(const WidgetInfo& widget);

// The drop-down list of a combo box, in page space.
struct DropDown {
    fz_rect box = fz_empty_rect;
    std::vector<fz_rect> rows;        // from the top; row i shows option first + i
    std::vector<std::string> labels;  // every option's text
    int first = 0;
    int chosen = -1;
    float fontSize = 0;
};

// Below the field as wide as it, or above it when the page ends first below; as many rows as
// fit on the page.
DropDown ComboDropDown(pdf_page* page, const WidgetInfo& widget);

// The index of the row holding the point; -1 when none does.
int RowAt(const std::vector<fz_rect>& rows, fz_point point);

// Fills a page-space rectangle with the colour of chosen and selected text.
void FillSelection(fz_context* ctx, fz_device* device, const fz_rect& rect, fz_matrix pageToDevice);

// The list with its border, its chosen row and the option texts.
void DrawDropDown(fz_context* ctx, fz_device* device, const DropDown& list, fz_matrix pageToDevice);

}  // namespace pdsdk::forms
