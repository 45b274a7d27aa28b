// The bytes of a loaded font that go into a PDF as its embedded font program.
#pragma once

#include <mupdf/fitz.h>

#include <string>

#include <string_view>

namespace pdsdk {

// The font program of the face: the font file itself, or for a face of a font collection
// (TTC/OTC) a stand-alone font made of that face's tables. Empty when the font has no data
// or the collection is malformed.
std::string EmbeddableProgram(fz_context* ctx, fz_font* font, int faceIndex);

// A stand-alone font made of face faceIndex of a collection; empty when the data is not a
// well-formed collection holding that face.
std::string ExtractCollectionFace(std::string_view collection, int faceIndex);

}  // namespace pdsdk
