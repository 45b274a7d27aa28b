// Drawing a page's form controls into a bitmap: their appearances over the highlight of the
// writable ones, the chosen rows of list boxes and the selected text of the focused field,
// an open drop-down list and the markers of date fields.
#pragma once

#include <mupdf/pdf.h>

#include <array>
#include <cstdint>
#include <vector>

#include "implementation/formfill/choice_lists.h"
#include "implementation/formfill/form_widgets.h"

class IPDF_DIBitmap;

namespace pdsdk::forms {

// Highlight colours by field kind 1 to 6 (0x00BBGGRR) and the opacity they are drawn with.
struct Highlight {
    std::array<uint32_t, 7> colors{};
    std::array<bool, 7> enabled{};
    uint8_t alpha = 0;
};

struct FormDrawing {
    pdf_page* page = nullptr;
    fz_matrix pageToDevice = fz_identity;  // page space to bitmap pixels
    const Highlight* highlight = nullptr;
    pdf_obj* focused = nullptr;          // the focused widget, drawn without highlight
    std::vector<fz_rect> selectedText;   // page space, inside the focused widget
    const DropDown* dropDown = nullptr;  // the open list of the focused combo box
};

void DrawForm(const FormDrawing& drawing, const std::vector<WidgetInfo>& widgets, IPDF_DIBitmap* bitmap);

}  // namespace pdsdk::forms
