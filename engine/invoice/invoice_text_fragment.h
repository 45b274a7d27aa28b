// InvoiceTextPiece: one text object of an invoice page as the recogniser sees it, placed in
// page space.
#pragma once

#include <mupdf/fitz.h>

#include <optional>
#include <string>

#include "invoice/invoice_box.h"

class PageTextObject;

class InvoiceTextPiece {
public:
    // matrix: what maps the object's list to the page (the forms it sits in), none on the
    // page itself.
    InvoiceTextPiece(const PageTextObject& object, const std::optional<fz_matrix>& matrix);

    const PageTextObject& Object() const { return *object_; }
    const std::optional<fz_matrix>& Matrix() const { return matrix_; }
    // Where the object's text stands (TextExtent), its corners mapped to the page.
    const InvoiceBox& Box() const { return box_; }
    // Where the object's text starts, on the page.
    const fz_point& Origin() const { return origin_; }
    // The object's text with spaces skipped (GetTextObjectText).
    const std::u16string& Text() const { return text_; }

    // The text with its spaces starts or ends with white space.
    bool HasOuterSpace() const;
    // The box without the room of leading and trailing spaces.
    InvoiceBox GetTrimmedBox() const;

private:
    const PageTextObject* object_;
    std::optional<fz_matrix> matrix_;
    InvoiceBox box_;
    fz_point origin_;
    std::u16string text_;
};
