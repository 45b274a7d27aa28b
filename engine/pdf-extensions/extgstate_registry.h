// ExtGState resources for the transparency part of a general state: an existing entry is
// reused when it sets exactly what changes, otherwise a new one is added.
#pragma once

#include <map>
#include <string>
#include <vector>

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

// The ExtGStates of a holder by the handled entries they set, for a holder too large to have
// its ExtGState dictionary searched at every state change: read from the dictionary once, on
// first use, then kept up to date with the entries added. So each change of state reuses an
// entry that sets the same, whether the file had it or an earlier write made it, and a
// holder written again and again gains nothing.
class ExtGStateIndex {
public:
    // The key of an entry of typeDict that turns current into wanted, or an empty key.
    // MuPDF error discipline: may throw.
    std::string Find(fz_context* ctx, pdf_obj* typeDict, const TransparencyState* current,
                     const TransparencyState& wanted);
    // Records the entry just added under name to turn current into wanted.
    void Add(const TransparencyState* current, const TransparencyState& wanted, const std::string& name);

    // The handled entries an ExtGState sets, and their values (soft masks aside, which the
    // entries found are checked for one by one).
    struct Content {
        unsigned rows = 0;  // one bit per ExtGStateRow
        std::string blendMode;
        float strokeAlpha = 0;
        float fillAlpha = 0;
        bool alphaIsShape = false;
        auto operator<=>(const Content&) const = default;
    };

private:
    bool read_ = false;
    std::map<Content, std::vector<std::string>> keys_;
};

// The name of an ExtGState that turns current (null: unknown) into wanted, or an empty name
// when no handled entry changes. failed is set when one is needed and cannot be had.
std::string FindOrAddExtGState(const ResourceHolder& holder, const TransparencyState* current,
                               const TransparencyState& wanted, bool* failed);

}  // namespace pdsdk
