// The normal appearance of a signature widget: a form XObject drawing an inner form that
// shows the signer's picture, fitted into the appearance's box.
#pragma once

#include <string>

#include <mupdf/pdf.h>

class DocumentFonts;
class FormContentObjects;

namespace pdsdk {

// Where a picture of pixelWidth x pixelHeight goes in a box of width x height from the
// origin: scaled to fit, each side cut to whole points, flush with the right edge and
// centred vertically (offsets cut to whole points too). The matrix of the image object.
fz_matrix PlacePictureInBox(int pixelWidth, int pixelHeight, float width, float height);

// Gives widget a new "AP" whose normal appearance is a form of width x height showing the
// picture in the image file (none for an empty path, or a file that is no picture).
// False when MuPDF fails.
bool BuildAppearance(DocumentFonts* fonts, pdf_document* doc, pdf_obj* widget, float width, float height,
                     const std::string& imagePath);

// Appends to appearance an object drawing, with the matrix, a new inner form of the box
// that shows the picture, and writes the appearance's content. False when MuPDF fails.
bool DrawAppearanceContent(FormContentObjects& appearance, pdf_document* doc, const fz_rect& box,
                           const fz_matrix& matrix, const std::string& imagePath);

// Appends to form an image object of the picture in the image file, placed in the box
// (PlacePictureInBox) with the opacity. Files are taken by the extension jpg, jpeg, png,
// bmp, tiff or gif in any case, their format by their content; others add nothing.
void AddImageFileToForm(pdf_document* doc, FormContentObjects& form, const std::string& imagePath, float opacity,
                        const fz_rect& box);

}  // namespace pdsdk
