// A picture of a file's first page for a side of the side-by-side picker.
#pragma once

#include <QImage>
#include <QString>

#include <string>

#include "IPDF_DIBitmap.h"
#include "base/engine/EngineHandle.h"

// The first page stretched to exactly width x height pixels (its aspect is not kept) on
// white; null when the file does not open with the password (UTF-8, empty for none), has no
// page or the size is not positive.
EngineHandle<IPDF_DIBitmap> RenderFirstPageThumbnail(const QString& path, const std::string& password, int width,
                                                     int height);

// The bitmap's pixels as an image that shares them: valid while the bitmap lives.
QImage BitmapPixels(const IPDF_DIBitmap& bitmap);
