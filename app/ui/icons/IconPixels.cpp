#include "ui/icons/IconPixels.h"

#include <cstdlib>

namespace {

constexpr int kMaxGreyDifference = 12;
constexpr int kMinVisibleAlpha = 16;
constexpr int kEnoughPixels = 4000;

bool IsThirtyTwoBit(const QImage& icon) { return icon.depth() == 32; }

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
            const int r = qRed(pixel), g = qGreen(pixel), b = qBlue(pixel);
            if (std::abs(r - g) > kMaxGreyDifference || std::abs(g - b) > kMaxGreyDifference ||
                std::abs(r - b) > kMaxGreyDifference)
                return false;
            if (++examined > kEnoughPixels)
                return true;
        }
    }
    return examined > 0;
}

void InvertIcon(QImage& icon) {
    if (icon.isNull() || !IsThirtyTwoBit(icon))
        return;
    const bool hasAlpha = icon.hasAlphaChannel();
    for (int y = 0; y < icon.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(icon.scanLine(y));
        for (int x = 0; x < icon.width(); ++x) {
            if (hasAlpha && qAlpha(row[x]) == 0)
                continue;
            row[x] ^= 0x00FFFFFFu;
        }
    }
}

uint32_t Fnv1aHash(std::string_view bytes) {
    uint32_t hash = 0x811C9DC5u;
    for (const unsigned char byte : bytes) {
        hash ^= byte;
        hash *= 0x01000193u;
    }
    return hash;
}
