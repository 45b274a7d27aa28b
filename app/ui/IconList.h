// Icons are 32-bit images with straight alpha (QImage::Format_ARGB32: bytes blue, green,
// red, alpha); a null image keeps an empty place in a list.
#pragma once

#include <QImage>

#include <vector>

using IconList = std::vector<QImage>;
