// Draws pages of an icon resource.
//
// A resource is text: every page starts with a line "page"; the next line may be "box W H"
// (the design box, 24 x 24 when absent); every further line is one shape:
//   f COLOR PATH           filled
//   s COLOR WIDTH PATH     stroked with round caps and joins
// COLOR is RRGGBB or AARRGGBB in hex. PATH is a list of commands with numbers:
//   M x y, L x y, C x1 y1 x2 y2 x y, Q x1 y1 x y, Z, R x y w h radius, O cx cy r.
// The design box is stretched to fill the whole image, whatever its aspect.
#pragma once

#include <QImage>

#include <string_view>

int IconPageCount(std::string_view resource);
// The page drawn into a transparent image of pixelWidth x pixelHeight; every shape is
// turned about its own centre by minus rotation degrees. A null image for a page that does
// not exist or a size that is not positive.
QImage PaintIconPage(std::string_view resource, int page, int pixelWidth, int pixelHeight, int rotation = 0);
