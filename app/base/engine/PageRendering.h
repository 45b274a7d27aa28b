// A page drawn to a picture of a given size, as thumbnails and previews show it.
#pragma once

#include <QImage>

#include "IPDF_DIBitmap.h"
#include "IPDF_Page.h"
#include "base/engine/EngineHandle.h"

// The page stretched to exactly width x height pixels on white, parsed first when it was not;
// null when the size is not positive or the engine cannot make what drawing needs.
EngineHandle<IPDF_DIBitmap> RenderPageToSize(IPDF_Page& page, int width, int height);

// The bitmap's 32-bit pixels copied into an image of their own; null without pixels.
QImage CopyBitmapPixels(const IPDF_DIBitmap& bitmap);
