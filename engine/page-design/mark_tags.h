// How a page mark is recognised in a file: its form XObject carries
// /PieceInfo /ADBE_CompoundType /Private with the mark's kind name, and /DocSettings with
// its settings text.
#pragma once

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <string>

namespace pdsdk {

// Kind names.
inline constexpr const char* kBackgroundKind = "Background";
inline constexpr const char* kWatermarkKind = "Watermark";
inline constexpr const char* kHeaderFooterKind = "HeaderFooter";
inline constexpr const char* kBatesKind = "BatesN";

// /PieceInfo /ADBE_CompoundType of a form dictionary (a stream's dictionary serves); null
// when either is missing.
pdf_obj* CompoundTypeOf(pdf_obj* formDict);
// The /Private value as text (a name or a string); empty when missing.
std::string MarkPrivateOf(pdf_obj* formDict);
// True when the form's /Private equals the kind name exactly.
bool HasCompoundTypePrivate(pdf_obj* formDict, const char* kindName);
// The decoded /DocSettings stream; empty when missing or not a stream.
std::string ReadDocSettings(pdf_obj* formDict);

}  // namespace pdsdk
