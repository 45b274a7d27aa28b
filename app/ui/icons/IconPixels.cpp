#include "ui/icons/IconPixels.h"

#include <cstdlib>

namespace {

constexpr int kMaxGreyDifference = 12;
constexpr int kMinVisibleAlpha = 16;
constexpr int kEnoughPixels = 4000;
// The grey the drawings use for their strokes, and how far an edge pixel may stray from it.
constexpr int kInkGrey = 0x3D;
constexpr int kInkTolerance = 16;

bool IsThirtyTwoBit(const QImage& icon) { return icon.depth() == 32; }

bool IsGrey(QRgb pixel) {
    const int r = qRed(pixel), g = qGreen(pixel), b = qBlue(pixel);
    return std::abs(r - g) <= kMaxGreyDifference && std::abs(g - b) <= kMaxGreyDifference &&
           std::abs(r - b) <= kMaxGreyDifference;
}

bool IsInkOrItsInverse(QRgb pixel) {
    if (!IsGrey(pixel))
        return false;
    // Sums of the three channels, so that a pixel and its inverse answer alike.
    const int sum = qRed(pixel) + qGreen(pixel) + qBlue(pixel);
    return std::abs(sum - 3 * kInkGrey) <= 3 * kInkTolerance ||
           std::abs(sum - 3 * (0xFF - kInkGrey)) <= 3 * kInkTolerance;
}

}  // namespace

bool IsGreyscaleBitmap(const QImage& icon) {
    if (icon.isNull() || !IsThirtyTwoBit(icon))
        return false;
    const bool hasAlpha = icon.hasAlphaChannel();
    int examined = 0;
    for (int y = 0; y < icon.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(icon.constScanLine(y));
        for (int x = 0; x < icon.width(); ++x) {
            const QRgb pixel = row[x];
            if (hasAlpha && qAlpha(pixel) <= kMinVisibleAlpha)
                continue;
            if (!IsGrey(pixel))
                return false;
            if (++examined > kEnoughPixels)
                return true;
        }
    }
    return examined > 0;
}

namespace {

// Inverts red, green and blue of the pixels that are not fully transparent and that the test
// picks; alpha stays.
template <typename Picked>
void InvertPixels(QImage& icon, Picked picked) {
    if (icon.isNull() || !IsThirtyTwoBit(icon))
        return;
    const bool hasAlpha = icon.hasAlphaChannel();
    for (int y = 0; y < icon.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(icon.scanLine(y));
        for (int x = 0; x < icon.width(); ++x) {
            if ((hasAlpha && qAlpha(row[x]) == 0) || !picked(row[x]))
                continue;
            row[x] ^= 0x00FFFFFFu;
        }
    }
}

}  // namespace

void InvertIcon(QImage& icon) {
    InvertPixels(icon, [](QRgb) { return true; });
}

void SwapInkGrey(QImage& icon) { InvertPixels(icon, IsInkOrItsInverse); }

uint32_t Fnv1aHash(std::string_view bytes) {
    uint32_t hash = 0x811C9DC5u;
    for (const unsigned char byte : bytes) {
        hash ^= byte;
        hash *= 0x01000193u;
    }
    return hash;
}
