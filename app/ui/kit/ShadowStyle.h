// The soft drop shadow of floating windows, popups and cards: a rounded rectangle of the
// window's size filled black at a given opacity, blurred (in up to two layers with their own
// offsets), then cut out where the window itself lies. Pictures are cached by size and
// style; DrawShadowRect paints one around a rectangle into any drawing.
#pragma once

#include <QImage>
#include <QRect>

#include <array>
#include <cstdint>

class QPainter;

struct ShadowLayer {
    int offset = 0;   // vertical offset of the layer
    int blur = 0;     // blur radius
    int opacity = 0;  // 0..255
    bool operator==(const ShadowLayer&) const = default;
    auto operator<=>(const ShadowLayer&) const = default;
};

struct ShadowStyle {
    static constexpr int kMaxLayers = 2;

    float radius = 5.0f;
    int margin = 12;  // how far the picture reaches beyond the rectangle on each side
    int layerCount = 0;
    std::array<ShadowLayer, kMaxLayers> layers{};
    bool cutOut = true;
    int cutOutInset = 1;
    bool border = false;
    uint32_t borderColor = 0;
    int borderWidth = 2;
    uint32_t outlineColor = 0;
    float outlineWidth = 0.0f;

    int UsedLayers() const { return layerCount < 0 ? 0 : (layerCount > kMaxLayers ? kMaxLayers : layerCount); }
    // Equal in every field that changes the picture (unused layers do not count).
    bool SamePicture(const ShadowStyle& other) const;
};

ShadowStyle MakeDefaultShadowStyle(float radius);
// Dark mode is read from the theme.
ShadowStyle MakePopupShadowStyle(float radius, uint32_t borderColor, uint32_t outlineColor);
ShadowStyle MakeCardShadowStyle(float radius);
// Kind 1 is the default shadow; any other kind the popup shadow without its border, inset 2.
ShadowStyle GetShadowStyleForKind(int kind, float radius);

// The picture for a w x h rectangle: (w + 2 margin) x (h + 2 margin), premultiplied ARGB;
// a null image for an empty rectangle, no layers or a negative margin.
QImage RenderShadowBitmap(int width, int height, const ShadowStyle& style);
// Three passes of a (2r + 1) box filter across and down over the alpha; the colour becomes
// black. Nothing for r <= 0.
void BlurAlpha(QImage& image, int radius);
// The cached picture; the cache is emptied when it holds more than kShadowCacheLimit
// pictures and a new one is needed.
inline constexpr int kShadowCacheLimit = 32;
QImage GetCachedShadowImage(int width, int height, const ShadowStyle& style);
int ShadowCacheSize();
// Paints the shadow around rect (its picture's top-left at rect's top-left less the margin).
void DrawShadowRect(QPainter& painter, const QRect& rect, const ShadowStyle& style);
