// The standard icon appearances of stamps without text, file attachments, sounds and
// movies: a small drawing in the annotation colour over its rectangle.
#pragma once

#include <mupdf/pdf.h>

#include <string>

namespace pdsdk::annot {

constexpr const char* kStampIcon = "Stamp";
constexpr const char* kPaperclipIcon = "Paperclip";
constexpr const char* kSpeakerIcon = "Speaker";
constexpr const char* kFilmIcon = "Film";

// The content of the icon in a w x h box (unknown names draw the film icon).
std::string IconContent(const std::string& icon, float w, float h, int color);
// Writes /AP /N of the annotation with the icon, in red without a /C.
void BuildIconAppearance(pdf_document* doc, pdf_obj* dict, const std::string& icon);

}  // namespace pdsdk::annot
