// The icon cache file "home-icons.bin": the home-page icons as rasterised, so that a start
// with unchanged artwork and screen reads them instead of drawing them again.
//
// Layout, 32-bit little-endian numbers: magic 0x48494131, the FNV-1a hash of the artwork,
// the icon count (1..255), then per icon width, height, pitch, size (pitch x height) and
// size bytes of pixels (rows top to bottom; blue, green, red, alpha).
#pragma once

#include <QSize>
#include <QString>

#include <cstdint>
#include <vector>

#include "ui/IconList.h"

// "<local data folder>/Pelcaro/home-icons.bin"; empty when there is no local data folder.
// With createFolder the folder is made when missing.
QString IconCachePath(bool createFolder);

// Reads the cache into list only when the whole file is exactly what the artwork and the
// screen call for: right magic and hash, one icon per expected size, every size, pitch and
// length matching and nothing after the last icon. On any mismatch the list is emptied.
bool ReadIconCache(const QString& path, uint32_t hash, const std::vector<QSize>& expectedSizes, IconList& list);

// Writes the list to a temporary file beside the cache and renames it into place; a failed
// write leaves any existing cache as it was. Nothing happens for an empty path or list.
void WriteIconCache(const QString& path, uint32_t hash, const IconList& list);
