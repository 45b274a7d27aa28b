// Image objects as "ImageObject" XML elements, for copying and pasting them.
//
//   <ImageObject Type="34944" a=".." b=".." c=".." d=".." e=".." f=".." ImgData="path"
//                ImgMask="path"/>
//
// a to f are the object's matrix in page space. ImgData names a JPEG file of the image's
// colours; ImgMask, present only for images with transparency, names a grey JPEG file of
// their alpha. Both files are written into the engine's private folder, under the file
// name the caller gives (ImgMask adds ".alpha"); the reader opens files from that folder
// only.
#pragma once

#include <mupdf/pdf.h>

#include <memory>
#include <string>

#include "implementation/xml/image_pixels.h"

class PdfImage;
class PageImageObject;
class IPDF_XmlElement;

namespace pdsdk {

// The element of an image drawn with the page-space matrix; null when the image files
// cannot be written (an image that cannot be decoded gives an element without ImgData).
IPDF_XmlElement* WriteImageObjectXml(const PdfImage& image, const fz_matrix& pageMatrix, const ImageLook& look,
                                     const std::string& fileName);

// A new image object of doc on no page, with the matrix (a, b, c, d, x, y); null when the
// element is not an "ImageObject" element or its image files cannot be read.
std::unique_ptr<PageImageObject> ReadImageObjectXml(IPDF_XmlElement* element, pdf_document* doc, float x, float y);

}  // namespace pdsdk
