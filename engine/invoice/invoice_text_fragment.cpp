/*
 * Places one text object on the page and answers questions about the spaces at its ends. The
 * constructor works out box, origin and text once; the space tests go back to the object, because
 * the kept text has lost its spaces. The piece holds a plain pointer, so the object must outlive
 * it.
 */
#include "invoice/invoice_text_fragment.h"

#include "core/objects/text_object.h"
#include "invoice/invoice_text.h"

namespace {

// The range from tab to carriage return also covers line feed, vertical tab and form feed.
bool IsWhiteSpace(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

// The box's corners mapped by the matrix, as the smallest box holding them.
InvoiceBox MappedBox(const fz_rect& rect, const std::optional<fz_matrix>& matrix) {
    if (!matrix)
        return {rect.x0, rect.x1, rect.y0, rect.y1};
    const fz_rect mapped = fz_transform_rect(rect, *matrix);
    return {mapped.x0, mapped.x1, mapped.y0, mapped.y1};
}

}  // namespace

InvoiceTextPiece::InvoiceTextPiece(const PageTextObject& object, const std::optional<fz_matrix>& matrix)
    : object_(&object), matrix_(matrix), box_(MappedBox(TextExtent(object), matrix)),
      origin_(matrix ? fz_transform_point(object.Origin(), *matrix) : object.Origin()) {
    GetTextObjectText(text_, object, true);
}

bool InvoiceTextPiece::HasOuterSpace() const {
    std::u16string spaced;
    GetTextObjectText(spaced, *object_, false);
    // Ideographic spaces are already gone from this text, so they do not count here, although
    // GetTrimmedBox does trim them.
    return !spaced.empty() && (IsWhiteSpace(spaced.front()) || IsWhiteSpace(spaced.back()));
}

InvoiceBox InvoiceTextPiece::GetTrimmedBox() const {
    InvoiceBox box = box_;
    const int count = static_cast<int>(object_->CountChars());
    if (count == 0)
        return box;
    // The x of a character's span point mapped to the page, taken at the start point's y.
    const auto pageX = [this](float x, float y) { return matrix_ ? x * matrix_->a + y * matrix_->c + matrix_->e : x; };
    if (IsBlankChar(*object_, 0)) {
        int first = 0;
        while (first < count && IsBlankChar(*object_, static_cast<size_t>(first)))
            ++first;
        // With two blanks before three letters, first ends at 2 and the left edge moves to that
        // letter's start. If every character is blank, first reaches count and the edge falls back
        // to character 0, so the box keeps its room instead of collapsing.
        const InvoiceCharSpan span = GetCharSpan(*object_, first < count ? first : 0);
        box.left = pageX(span.x0, span.y0);
    }
    if (IsBlankChar(*object_, static_cast<size_t>(count - 1))) {
        int last = count - 1;
        // The test for last >= 0 must come first: a negative index would turn into a huge size_t.
        while (last >= 0 && IsBlankChar(*object_, static_cast<size_t>(last)))
            --last;
        const InvoiceCharSpan span = GetCharSpan(*object_, last >= 0 ? last : count - 1);
        box.right = pageX(span.x1, span.y0);
    }
    return box;
}
