/*
 * Renders soft shadows for rounded boxes as images and draws them around a given rectangle. The
 * Make functions fill a ShadowStyle; DrawShadowRect asks GetCachedShadowImage for a picture of the
 * right size, which calls RenderShadowBitmap on a miss. Rendering blurs and stacks the layers,
 * then optionally clears the box area and adds a border, in that order, since the later steps
 * overwrite pixels of the earlier ones. The cache is one static map shared by its callers and
 * keyed by size and style.
 */
#include "ui/kit/ShadowStyle.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <vector>

#include "ui/ThemeManager.h"

namespace {

constexpr int kPopupMargin = 12;
constexpr int kDefaultMargin = 22;
constexpr int kCardMargin = 10;
// Repeated box blurs approximate a Gaussian blur; three passes already give a smooth falloff.
constexpr int kBlurPasses = 3;

bool IsDark() {
    // Only peeks at the theme manager; with none present the light values apply.
    const ThemeManager* theme = ThemeManager::PeekInstance();
    return theme && theme->IsDarkMode();
}

QPainterPath RoundRectPath(qreal x, qreal y, qreal w, qreal h, qreal radius) {
    // The diameter is capped by the shorter side so that opposite corners cannot overlap: a 10 by
    // 40 box with radius 8 gets d = 10, which makes its short ends half circles.
    const qreal d = 2.0 * std::max<qreal>(0.0, std::min(radius, std::min(w, h) / 2.0));
    QPainterPath path;
    path.arcMoveTo(x, y, d, d, 180);
    // Qt measures angles counter-clockwise from three o'clock, so the sweeps of -90 go clockwise
    // from the left edge. arcTo joins the arcs with straight lines, which form the sides.
    path.arcTo(x, y, d, d, 180, -90);
    path.arcTo(x + w - d, y, d, d, 90, -90);
    path.arcTo(x + w - d, y + h - d, d, d, 0, -90);
    path.arcTo(x, y + h - d, d, d, 270, -90);
    path.closeSubpath();
    return path;
}

// Whether the pixel centre lies in the rounded box: within radius of the box shrunk by the
// radius on every side.
bool InsideRoundedBox(double px, double py, double x, double y, double w, double h, double radius) {
    if (w <= 0 || h <= 0)
        return false;
    // Capping r at half the shorter side also keeps the lower bound of each clamp below from
    // exceeding its upper bound, which std::clamp requires. For a 10 by 10 box at the origin with
    // radius 4, the centre (0.5, 0.5) clamps to (4, 4), a distance of about 4.95, and is outside.
    const double r = std::max(0.0, std::min(radius, std::min(w, h) / 2.0));
    const double nx = std::clamp(px, x + r, x + w - r);
    const double ny = std::clamp(py, y + r, y + h - r);
    if (px < x || px > x + w || py < y || py > y + h)
        return false;
    return std::hypot(px - nx, py - ny) <= r;
}

void ClearInside(QImage& image, double x, double y, double w, double h, double radius) {
    for (int row = 0; row < image.height(); ++row) {
        // The cast needs a format with 32 bits per pixel. Pixels are either kept or set to fully
        // transparent, so the cleared area has a hard edge without antialiasing.
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(row));
        for (int column = 0; column < image.width(); ++column)
            if (InsideRoundedBox(column + 0.5, row + 0.5, x, y, w, h, radius))
                line[column] = 0;
    }
}

// Averages along parallel lines of a flat array. The strides choose the direction: count w with
// stride 1 runs along rows, count h with stride w runs down columns. The input and output must be
// different arrays, because values leaving the window are read again after their output position
// has been written.
void BoxPass(const std::vector<int>& in, std::vector<int>& out, int count, int stride, int lines, int lineStride,
             int radius) {
    const int window = 2 * radius + 1;
    for (int line = 0; line < lines; ++line) {
        const int base = line * lineStride;
        // Positions past either end repeat the edge value, so the window size stays constant.
        const auto at = [&](int i) { return in[base + std::clamp(i, 0, count - 1) * stride]; };
        int sum = 0;
        for (int i = -radius; i <= radius; ++i)
            sum += at(i);
        for (int i = 0; i < count; ++i) {
            out[base + i * stride] = sum / window;
            // The sum slides by one entry, so the cost per pixel does not grow with the radius.
            // With radius 1, the values 0, 90, 0, 0 become 30, 30, 30, 0.
            sum += at(i + radius + 1) - at(i - radius);
        }
    }
}

using CacheKey =
    std::tuple<int, int, float, int, int, std::array<ShadowLayer, 2>, bool, int, bool, uint32_t, int, uint32_t, float>;

// Lists the style fields that identify a picture. A new field that affects rendering must be added
// here and in CacheKey, or styles that differ only in it would share one cached image.
CacheKey KeyOf(int width, int height, const ShadowStyle& style) {
    // Layers beyond UsedLayers() stay at their default value, so leftovers in them do not make
    // equal pictures compare as different.
    std::array<ShadowLayer, 2> layers{};
    for (int i = 0; i < style.UsedLayers(); ++i)
        layers[i] = style.layers[i];
    return {width,
            height,
            style.radius,
            style.margin,
            style.UsedLayers(),
            layers,
            style.cutOut,
            style.cutOutInset,
            style.border,
            style.borderColor,
            style.borderWidth,
            style.outlineColor,
            style.outlineWidth};
}

std::map<CacheKey, QImage>& Cache() {
    static std::map<CacheKey, QImage> cache;
    return cache;
}

}  // namespace

// With both sizes set to 0, only the style fields can differ.
bool ShadowStyle::SamePicture(const ShadowStyle& other) const { return KeyOf(0, 0, *this) == KeyOf(0, 0, other); }

ShadowStyle MakeDefaultShadowStyle(float radius) {
    ShadowStyle style;
    style.radius = radius;
    style.margin = kDefaultMargin;
    style.layerCount = 1;
    style.layers[0] = {0, 5, 75};
    return style;
}

ShadowStyle MakePopupShadowStyle(float radius, uint32_t borderColor, uint32_t outlineColor) {
    // The mode is read once, when the style is made. A style kept across a theme change retains
    // its old opacities and has to be made again.
    const bool dark = IsDark();
    ShadowStyle style;
    style.radius = radius;
    style.margin = kPopupMargin;
    style.layerCount = 2;
    style.layers[0] = {2, 4, dark ? 128 : 46};
    style.layers[1] = {1, 1, dark ? 89 : 28};
    style.cutOutInset = 0;
    style.border = true;
    style.borderColor = borderColor;
    style.borderWidth = 2;
    style.outlineColor = outlineColor;
    style.outlineWidth = 1.0f;
    return style;
}

ShadowStyle MakeCardShadowStyle(float radius) {
    ShadowStyle style;
    style.radius = radius;
    style.margin = kCardMargin;
    style.layerCount = 1;
    style.layers[0] = {2, 3, IsDark() ? 46 : 26};
    // Without a cut-out the shadow also stays in the area under the card itself.
    style.cutOut = false;
    style.cutOutInset = 0;
    return style;
}

ShadowStyle GetShadowStyleForKind(int kind, float radius) {
    if (kind == 1)
        return MakeDefaultShadowStyle(radius);
    // Any kind other than 1 gets the popup shadow. The zero colours are never drawn, because
    // border and outline are both skipped once border is false. The inset of 2 leaves shadow
    // reaching 2 pixels inside the box edge.
    ShadowStyle style = MakePopupShadowStyle(radius, 0, 0);
    style.border = false;
    style.cutOutInset = 2;
    return style;
}

// Blurs the opacity and discards colour: the result is black with varying alpha. A radius of 0 or
// less leaves the image untouched, colours included. Each round spreads the shape by at most
// radius pixels, so three rounds with radius 4 reach at most 12, and a margin smaller than the
// reach can cut the shadow off.
void BlurAlpha(QImage& image, int radius) {
    if (radius <= 0 || image.isNull())
        return;
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int w = image.width();
    const int h = image.height();
    std::vector<int> alpha(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x)
            alpha[y * w + x] = qAlpha(line[x]);
    }
    std::vector<int> scratch(alpha.size());
    for (int pass = 0; pass < kBlurPasses; ++pass) {
        // Each round blurs along rows into scratch and down columns back into alpha, so the result
        // ends up in alpha whatever the number of rounds.
        BoxPass(alpha, scratch, w, 1, h, w, radius);
        BoxPass(scratch, alpha, h, w, w, 1, radius);
    }
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x)
            line[x] = qRgba(0, 0, 0, alpha[y * w + x]);
    }
}

QImage RenderShadowBitmap(int width, int height, const ShadowStyle& style) {
    const int m = style.margin;
    if (width <= 0 || height <= 0 || style.UsedLayers() == 0 || m < 0)
        return {};
    // The picture is larger than the box by the margin on each side: 100 by 50 with margin 12
    // gives 124 by 74, with the box at (12, 12).
    QImage result(width + 2 * m, height + 2 * m, QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    for (int i = 0; i < style.UsedLayers(); ++i) {
        const ShadowLayer& layer = style.layers[i];
        QImage shape(result.size(), QImage::Format_ARGB32_Premultiplied);
        shape.fill(Qt::transparent);
        {
            // The block ends this painter before BlurAlpha reads the pixels and replaces the
            // image.
            QPainter painter(&shape);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.fillPath(RoundRectPath(m, m + layer.offset, width, height, style.radius),
                             QColor(0, 0, 0, std::clamp(layer.opacity, 0, 255)));
        }
        BlurAlpha(shape, layer.blur);
        QPainter painter(&result);
        painter.drawImage(0, 0, shape);
    }
    if (style.cutOut) {
        const int i = style.cutOutInset;
        // The inset shrinks the cleared box on each side, so a positive value keeps a rim of
        // shadow just inside the edge.
        ClearInside(result, m + i, m + i, width - 2 * i, height - 2 * i, style.radius);
    }
    if (style.border && style.borderWidth > 0) {
        const int t = style.borderWidth;
        {
            QPainter painter(&result);
            painter.setRenderHint(QPainter::Antialiasing);
            // The border is made by filling the whole box and then clearing its inside, so with a
            // border the interior ends up empty even when cutOut is off. The inner radius is
            // smaller by the border width, for example 8 - 2 = 6, which keeps the ring even around
            // the corners.
            painter.fillPath(RoundRectPath(m, m, width, height, style.radius), QColor::fromRgba(style.borderColor));
        }
        ClearInside(result, m + t, m + t, width - 2 * t, height - 2 * t, std::max(0.0f, style.radius - t));
        if (style.outlineWidth > 0) {
            QPainter painter(&result);
            painter.setRenderHint(QPainter::Antialiasing);
            // The stroke is centred on the box edge, so a width of 1 lies half inside and half
            // outside.
            painter.strokePath(RoundRectPath(m, m, width, height, style.radius),
                               QPen(QColor::fromRgba(style.outlineColor), style.outlineWidth));
        }
    }
    return result;
}

QImage GetCachedShadowImage(int width, int height, const ShadowStyle& style) {
    auto& cache = Cache();
    const CacheKey key = KeyOf(width, height, style);
    if (const auto found = cache.find(key); found != cache.end())
        return found->second;
    QImage picture = RenderShadowBitmap(width, height, style);
    // A full cache is emptied as a whole instead of dropping single entries; pictures still needed
    // are rendered again at their next request. Copies already handed out stay valid, as QImage
    // shares its data by reference count.
    if (static_cast<int>(cache.size()) > kShadowCacheLimit)
        cache.clear();
    cache.emplace(key, picture);
    return picture;
}

int ShadowCacheSize() { return static_cast<int>(Cache().size()); }

void DrawShadowRect(QPainter& painter, const QRect& rect, const ShadowStyle& style) {
    if (rect.width() <= 0 || rect.height() <= 0 || style.UsedLayers() == 0)
        return;
    const QImage picture = GetCachedShadowImage(rect.width(), rect.height(), style);
    // rect is the box that casts the shadow, not the shadow's extent. For a box at (50, 40) with
    // margin 12 the picture goes to (38, 28), which puts its inner box exactly on rect.
    if (!picture.isNull())
        painter.drawImage(rect.topLeft() - QPoint(style.margin, style.margin), picture);
}
