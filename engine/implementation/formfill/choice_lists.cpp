/*
 * Works out where the options of choice fields lie on the page and paints an opened drop-down
 * list. List box rows are measured from the drawn appearance, through the caret positions of its
 * text, while combo box rows are computed from the font size and the room around the field.
 * ComboDropDown gathers all that DrawDropDown needs, so painting never goes back to the widget and
 * a list built before a value change still shows the old choice. Page space has y upwards, so a
 * row's top is its y1.
 */
#include "implementation/formfill/choice_lists.h"

#include <algorithm>
#include <cmath>

#include "core/mupdf_guard.h"
#include "core/text_encoding.h"
#include "implementation/formfill/field_caret.h"
#include "implementation/formfill/form_values.h"

namespace pdsdk::forms {
namespace {

constexpr float kDefaultFontSize = 12.0f;
// A drop-down row is this many font sizes high; its text sits this far above the row's bottom.
constexpr float kRowHeight = 1.4f;
constexpr float kBaselineRaise = 0.35f;
constexpr float kTextInset = 2.0f;
constexpr float kSelectionRgb[3] = {0.6f, 0.79f, 1.0f};
constexpr float kBorderRgb[3] = {0.6f, 0.63f, 0.67f};
constexpr float kWhiteRgb[3] = {1.0f, 1.0f, 1.0f};
constexpr float kBlackRgb[3] = {0.0f, 0.0f, 0.0f};

// A size of 0 in the default appearance, or one that could not be read, is replaced by the field's
// height less 4, kept between 1 and 12: a field 13 high gives 9, one 30 high gives 12.
float FontSizeOf(const WidgetInfo& widget) {
    fz_context* ctx = Ctx();
    const char* font = nullptr;
    float size = 0;
    int components = 0;
    float colour[4] = {};
    TryMu(ctx, [&] { pdf_annot_default_appearance(ctx, widget.annot, &font, &size, &components, colour); });
    if (size > 0)
        return size;
    return std::clamp(widget.rect.y1 - widget.rect.y0 - 4, 1.0f, kDefaultFontSize);
}

void FillRect(fz_context* ctx, fz_device* device, const fz_rect& rect, fz_matrix pageToDevice, const float* rgb) {
    // Declared outside the guarded call so that the drop after it can release the path even when
    // drawing fails.
    fz_path* path = nullptr;
    TryMu(ctx, [&] {
        path = fz_new_path(ctx);
        fz_rectto(ctx, path, rect.x0, rect.y0, rect.x1, rect.y1);
        fz_fill_path(ctx, device, path, 0, pageToDevice, fz_device_rgb(ctx), rgb, 1, fz_default_color_params);
    });
    fz_drop_path(ctx, path);
}

void StrokeRect(fz_context* ctx, fz_device* device, const fz_rect& rect, fz_matrix pageToDevice, const float* rgb) {
    fz_path* path = nullptr;
    TryMu(ctx, [&] {
        path = fz_new_path(ctx);
        fz_rectto(ctx, path, rect.x0, rect.y0, rect.x1, rect.y1);
        fz_stroke_path(ctx, device, path, &fz_default_stroke_state, pageToDevice, fz_device_rgb(ctx), rgb, 1,
                       fz_default_color_params);
    });
    fz_drop_path(ctx, path);
}

// One line of text from (x, baseline) in page space, clipped to the box.
void ShowLabel(fz_context* ctx, fz_device* device, fz_font* font, const std::string& label, fz_point at, float size,
               const fz_rect& clip, fz_matrix pageToDevice) {
    fz_text* text = nullptr;
    fz_path* box = nullptr;
    const char* utf8 = label.c_str();
    TryMu(ctx, [&] {
        text = fz_new_text(ctx);
        // Scales the font's unit-size glyphs to the font size and puts the start of the baseline
        // at the given point.
        fz_matrix placement = fz_scale(size, size);
        placement.e = at.x;
        placement.f = at.y;
        fz_show_string(ctx, text, font, placement, utf8, 0, 0, FZ_BIDI_LTR, FZ_LANG_UNSET);
        box = fz_new_path(ctx);
        fz_rectto(ctx, box, clip.x0, clip.y0, clip.x1, clip.y1);
        // The label is neither wrapped nor shortened, so a long one is cut at the row's edge here.
        // The pop below must match this clip, or everything drawn later would stay confined to the
        // row.
        fz_clip_path(ctx, device, box, 0, pageToDevice, fz_infinite_rect);
        fz_fill_text(ctx, device, text, pageToDevice, fz_device_rgb(ctx), kBlackRgb, 1, fz_default_color_params);
        fz_pop_clip(ctx, device);
    });
    fz_drop_path(ctx, box);
    fz_drop_text(ctx, text);
}

}  // namespace

std::vector<fz_rect> ListBoxRows(const WidgetInfo& widget) {
    const std::vector<std::string> labels = ChoiceLabels(widget);
    std::vector<fz_rect> rows;
    if (labels.empty())
        return rows;
    // The rows are read from the appearance, made first where the file has none.
    fz_context* ctx = Ctx();
    TryMu(ctx, [&] { pdf_update_widget(ctx, widget.annot); });
    // The appearance shows the options one to a line.
    std::u16string text;
    // Offsets are in UTF-16 units, as CaretStops counts them: "Red" and "Blue" become "Red\nBlue"
    // with starts 0 and 4.
    std::vector<size_t> starts;
    for (const std::string& label : labels) {
        if (!starts.empty())
            text += u'\n';
        starts.push_back(text.size());
        text += Utf8ToUtf16(label);
    }
    // There is one stop more than the text has units, so even an empty last label has a valid
    // start.
    const std::vector<CaretLine> stops = CaretStops(widget, text);
    // Each row reaches from the lowest point of its line's letters up to the next line's.
    const CaretLine& first = stops[starts[0]];
    // The letter height stands in for the line distance when there is a single option or the
    // second line does not lie below the first.
    float spacing = first.top.y - first.bottom.y;
    if (starts.size() > 1 && first.bottom.y - stops[starts[1]].bottom.y > 0)
        spacing = first.bottom.y - stops[starts[1]].bottom.y;
    for (const size_t start : starts) {
        const float bottom = stops[start].bottom.y;
        const fz_rect row = fz_make_rect(widget.rect.x0 + 1, bottom, widget.rect.x1 - 1, bottom + spacing);
        // Rows reaching past the widget are cut to it but still added, so that index i remains
        // option i.
        rows.push_back(fz_intersect_rect(row, widget.rect));
    }
    return rows;
}

int ChosenOption(const WidgetInfo& widget) {
    const std::vector<std::string> values = ChoiceValues(widget);
    // Where options share an export value, the first of them is reported.
    const auto found = std::find(values.begin(), values.end(), FieldValue(widget.obj));
    return found == values.end() ? -1 : static_cast<int>(found - values.begin());
}

DropDown ComboDropDown(pdf_page* page, const WidgetInfo& widget) {
    DropDown list;
    list.labels = ChoiceLabels(widget);
    const int count = static_cast<int>(list.labels.size());
    // The early return leaves rows empty, which DrawDropDown takes as nothing to draw.
    if (!page || count == 0)
        return list;
    fz_context* ctx = Ctx();
    fz_rect media = fz_empty_rect;
    fz_matrix ctm = fz_identity;
    TryMu(ctx, [&] { pdf_page_transform(ctx, page, &media, &ctm); });
    list.fontSize = FontSizeOf(widget);
    list.chosen = ChosenOption(widget);
    const float rowHeight = list.fontSize * kRowHeight;
    const float below = widget.rect.y0 - media.y0;
    const float above = media.y1 - widget.rect.y1;
    // Opens downwards when every row fits there or the room is no smaller than above. Size 10
    // gives rows 14 high, so 10 options need 140; with 50 below and 100 above, the list opens
    // upwards with floor(100 / 14) = 7 rows. If option 8 is chosen, first becomes 8 - 7 + 1 = 2,
    // which makes it the last row shown.
    const bool down = below >= count * rowHeight || below >= above;
    // One row is kept even where there is no room for it. Never exceeding count keeps the upper
    // bound count - shown of the next clamp from going negative; with nothing chosen that clamp
    // gives 0.
    const int shown = std::clamp(static_cast<int>(std::floor((down ? below : above) / rowHeight)), 1, count);
    // A list cut short keeps the chosen option in view.
    list.first = std::clamp(list.chosen - shown + 1, 0, count - shown);
    // Either way the box touches the field: its top on the field's lower edge, or its bottom on
    // the upper edge.
    const float top = down ? widget.rect.y0 : widget.rect.y1 + shown * rowHeight;
    list.box = fz_make_rect(widget.rect.x0, top - shown * rowHeight, widget.rect.x1, top);
    for (int row = 0; row < shown; ++row)
        list.rows.push_back(fz_make_rect(list.box.x0, top - (row + 1) * rowHeight, list.box.x1, top - row * rowHeight));
    return list;
}

int RowAt(const std::vector<fz_rect>& rows, fz_point point) {
    for (size_t i = 0; i < rows.size(); ++i) {
        if (Contains(rows[i], point))
            return static_cast<int>(i);
    }
    return -1;
}

void FillSelection(fz_context* ctx, fz_device* device, const fz_rect& rect, fz_matrix pageToDevice) {
    FillRect(ctx, device, rect, pageToDevice, kSelectionRgb);
}

void DrawDropDown(fz_context* ctx, fz_device* device, const DropDown& list, fz_matrix pageToDevice) {
    if (list.rows.empty())
        return;
    FillRect(ctx, device, list.box, pageToDevice, kWhiteRgb);
    // Stays null if the font cannot be made; box, highlight and border are then drawn without
    // labels.
    fz_font* font = nullptr;
    TryMu(ctx, [&] { font = fz_new_base14_font(ctx, "Helvetica"); });
    for (size_t row = 0; row < list.rows.size(); ++row) {
        const int option = list.first + static_cast<int>(row);
        const fz_rect& area = list.rows[row];
        // Painted before the label so that the text stays on top.
        if (option == list.chosen)
            FillSelection(ctx, device, area, pageToDevice);
        if (font) {
            const fz_point at = fz_make_point(area.x0 + kTextInset, area.y0 + list.fontSize * kBaselineRaise);
            ShowLabel(ctx, device, font, list.labels[static_cast<size_t>(option)], at, list.fontSize, area,
                      pageToDevice);
        }
    }
    fz_drop_font(ctx, font);
    // Comes last because the highlight spans the full width of the box and would cover part of the
    // border.
    StrokeRect(ctx, device, list.box, pageToDevice, kBorderRgb);
}

}  // namespace pdsdk::forms
