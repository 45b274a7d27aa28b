// ExtGState resources for the transparency part of a general state: an existing entry is
// reused when it sets exactly what changes, otherwise a new one is added.
#pragma once

#include <string>

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include "pdf-extensions/resource_registry.h"

namespace pdsdk {

// The ExtGState entries the writer sets and compares: "BM", "SMask", "CA", "ca", "AIS".
struct TransparencyState {
    std::string blendMode = "Normal";
    pdf_obj* softMask = nullptr;  // borrowed; null for none
    float strokeAlpha = 1.0f;
    float fillAlpha = 1.0f;
    bool alphaIsShape = false;
};

// Rows of the ExtGState key table that the writer handles, in table order.
enum class ExtGStateRow { BlendMode, SoftMask, StrokeAlpha, FillAlpha, AlphaIsShape };

// True when the row's value differs between two states (soft masks by identity, alphas exactly).
bool RowDiffers(ExtGStateRow row, const TransparencyState& a, const TransparencyState& b);

// True when the existing ExtGState dictionary sets what turning current (null: unknown) into
// wanted needs and nothing that would disturb other state. MuPDF error discipline: may throw.
bool ExtGStateMatches(fz_context* ctx, pdf_obj* dict, const TransparencyState* current,
                      const TransparencyState& wanted);

// The value of a row for a new ExtGState (owned). MuPDF error discipline: may throw.
pdf_obj* MakeExtGStateValue(fz_context* ctx, pdf_document* doc, ExtGStateRow row, const TransparencyState& wanted);

// The name of an ExtGState that turns current (null: unknown) into wanted, or an empty name
// when no handled entry changes. failed is set when one is needed and cannot be had.
std::string FindOrAddExtGState(const ResourceHolder& holder, const TransparencyState* current,
                               const TransparencyState& wanted, bool* failed);

}  // namespace pdsdk
