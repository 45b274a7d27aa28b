// Pixel-level work on icons: the greyscale test and the dark-mode inversion.
#pragma once

#include <QImage>

#include <cstdint>
#include <string_view>

// True when every examined pixel is grey (red, green and blue within 12 of each other);
// nearly transparent pixels (alpha 16 or less) are skipped and the answer is given after
// 4000 examined pixels. False for a null image or one without any examined pixel.
bool IsGreyscaleBitmap(const QImage& icon);
// Inverts red, green and blue of every pixel that is not fully transparent; alpha stays.
// Inverting twice restores the icon.
void InvertIcon(QImage& icon);
// Inverts only the pixels drawn in the glyph grey 3D3D3D or in its inverse (each within a
// little of it), so that a coloured icon's grey strokes turn light on a dark palette while
// its colours, whites and blacks stay. Swapping twice restores the icon.
void SwapInkGrey(QImage& icon);
// The standard 32-bit FNV-1a hash.
uint32_t Fnv1aHash(std::string_view bytes);
