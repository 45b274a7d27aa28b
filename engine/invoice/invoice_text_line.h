// InvoiceTextLine: text pieces printed on one baseline, left to right, or, for labels printed
// one character per line, in one column, top to bottom. Lines refer to their pieces; the
// recogniser's piece list owns them.
#pragma once

#include <string>
#include <vector>

#include "invoice/invoice_box.h"

class InvoiceTextPiece;

class InvoiceTextLine {
public:
    enum JoinMode : int {
        kJoinHorizontal = 0,  // pieces on one baseline
        kJoinVertical = 1,    // single characters in one column
    };

    const std::vector<InvoiceTextPiece*>& Pieces() const { return pieces_; }
    // The union of the pieces' boxes.
    const InvoiceBox& Box() const { return box_; }

    // The pieces' texts with spaces skipped, in the line's order, and its length.
    std::u16string GetText() const;
    size_t TextLength() const { return textLength_; }

    // Adds the piece in its place when it continues the line; false when it does not.
    bool AddPiece(InvoiceTextPiece* piece, JoinMode mode);
    bool CanJoin(const InvoiceTextPiece& piece, JoinMode mode) const;

    // Takes the piece at the index out of the line; the line keeps its box.
    void RemovePieceAt(size_t index);
    void SetLeft(float left) { box_.left = left; }

    // The line spells a keyword: it takes no further piece on its right.
    bool keywordLine = false;
    // A step gave the line to a field (as keyword, value, label or table cell).
    bool used = false;

private:
    // The line's text followed by the piece's is a keyword as the table writes it, or, when
    // orPartOfOne is set, part of one.
    bool SpellsKeyword(const InvoiceTextPiece& piece, bool orPartOfOne) const;

    std::vector<InvoiceTextPiece*> pieces_;
    size_t textLength_ = 0;  // the length of GetText()
    InvoiceBox box_;
};
