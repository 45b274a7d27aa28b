// The photo book's page sizes and the places of its pictures on a page. The preview asks the
// engine for the same cells and fits the builder uses, so what the window shows is what is
// built.
#pragma once

#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <vector>

#include "IPDF_PhotoBookCreator.h"

namespace photo_book {

inline constexpr int kPresetCount = 5;
inline constexpr int kCustomSizeIndex = 5;
inline constexpr int kA4Index = 3;

struct PageSizeMm {
    int width = 0;
    int height = 0;
    bool IsUsable() const { return width > 0 && height > 0; }
};

// The millimetres of a preset (0 to 4); 0 x 0 for any other index.
PageSizeMm PresetSize(int index);
// The page in points: a preset, or the custom size for the custom index; 0 x 0 otherwise.
QSizeF PageSizePoints(int index, PageSizeMm custom);

// The grid the builder and the preview share: margins, gaps and the aspect of a picture
// whose size is unknown.
PDSDK_PhotoBookLayout MakeLayout(QSizeF pagePoints, int columns, int rows);

// Where each picture stands on its page, from the page's top-left corner in points, one per
// given pixel size (0 x 0 for a picture that cannot be read); fewer when the page has no
// room for cells.
std::vector<QRectF> PictureFrames(const PDSDK_PhotoBookLayout& layout, const std::vector<QSize>& pixelSizes);

// A page's preview in pixels: 96 dpi scaled to a fifth.
QSize PreviewSize(QSizeF pagePoints);

}  // namespace photo_book
