// The appearance MuPDF drew for a text field other than a comb field, as the engine mends
// it: the field's size in the appearance's space, its text settings and the content of its
// /AP /N stream.
#pragma once

#include <mupdf/pdf.h>

#include <optional>
#include <string>

namespace pdsdk::forms {

// MuPDF keeps the text of a field this many border widths inside its edges.
constexpr float kFieldPaddingInBorderWidths = 2;
// Where MuPDF's text block of a field appearance starts and ends.
constexpr char kFieldTextBegin[] = "BT\n";
constexpr char kFieldTextEnd[] = "ET\n";

struct TextFieldText {
    pdf_obj* stream = nullptr;  // /AP /N
    float width = 0;
    float height = 0;
    float border = 0;
    int quadding = 0;                // 0 left, 1 centre, 2 right
    float size = 0;                  // of /DA; 0 asks for the size that fits
    const char* fontName = nullptr;  // of /DA
    const char* text = nullptr;      // the value, UTF-8
    bool multiline = false;
    float Padding() const { return kFieldPaddingInBorderWidths * border; }
    float InnerWidth() const { return width - 2 * Padding(); }
    float InnerHeight() const { return height - 2 * Padding(); }
};

// The largest size at which one line of text shows whole in a one-line field `height` high
// whose border is `border` wide: the height inside the padding, or, in a low field (one lower
// than seven border widths, whose padding leaves less or no height at all), a share of the
// height inside its clip (one border width in from the edges).
float OneLineTallest(float height, float border);

// The field when the widget is a text field (not a comb field) with a value and an
// appearance stream. The document's local objects must be pushed (pdf_annot_push_local_xref).
std::optional<TextFieldText> ReadTextFieldText(fz_context* ctx, pdf_annot* widget);

// The decoded content of the stream; nothing when it cannot be read.
std::optional<std::string> ReadContent(fz_context* ctx, pdf_obj* stream);
// Replaces the data of the widget's appearance stream; false when MuPDF refused.
bool WriteContent(fz_context* ctx, pdf_annot* widget, pdf_obj* stream, const std::string& content);

}  // namespace pdsdk::forms
