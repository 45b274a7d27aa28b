/*
 * Compares and stores colours, keeps a packed RGB value beside each fill and stroke colour, and
 * measures and moves clips. The colour setters of ColorStateData store the colour first and then
 * derive the packed value through ColorToColorRef, which packs gray and RGB directly and sends
 * other spaces through MuPDF's conversion. Code that writes fill or stroke directly has to refresh
 * the packed value itself.
 */
#include "core/objects/graphic_states.h"

#include <algorithm>

#include "core/mupdf_guard.h"
#include "core/objects/rect_util.h"
#include "core/objects/text_object.h"

bool PaintColorSpace::operator==(const PaintColorSpace& other) const {
    return family == other.family && definition == other.definition && space == other.space &&
           components == other.components;
}

void ColorComponentList::assign(const float* first, const float* last) {
    // size_ decides which storage begin() reads, so it has to change together with the values.
    // Going from six components to three leaves the old six in more_, where they are no longer
    // read.
    size_ = static_cast<size_t>(last - first);
    if (size_ > kInline)
        more_.assign(first, last);
    else
        std::copy(first, last, held_.begin());
}

void ColorComponentList::assign(size_t count, float value) {
    size_ = count;
    if (size_ > kInline)
        more_.assign(count, value);
    else
        std::fill_n(held_.begin(), count, value);
}

bool ColorComponentList::operator==(const ColorComponentList& other) const {
    // Going through begin() and end() compares just the components in use; values left behind in
    // the other storage do not count.
    return std::equal(begin(), end(), other.begin(), other.end());
}

bool PaintColor::operator==(const PaintColor& other) const {
    return space == other.space && components == other.components && pattern == other.pattern;
}

namespace {

PaintColor DeviceColor(ColorFamily family, fz_colorspace* space, std::initializer_list<float> components) {
    PaintColor color;
    color.space.family = family;
    color.space.space = pdsdk::ColorSpaceRef::Keep(space);
    color.space.components = static_cast<int>(components.size());
    color.components = components;
    return color;
}

// v (0..1) as a byte, rounded half away from zero; a value that is not a number gives 0.
uint8_t ToByte(float v) {
    const float scaled = std::clamp(v, 0.0f, 1.0f) * 255.0f;
    // Written as a negated test because a NaN passes through clamp and fails every comparison; it
    // must not reach the cast to int, which is undefined for it.
    if (!(scaled > 0))
        return 0;
    // The fraction left after taking the whole part is exact, so this rounds as lround does.
    const int whole = static_cast<int>(scaled);
    // For 0.5 the scaled value is 127.5, whole is 127 and the fraction 0.5 rounds it up to 128.
    return static_cast<uint8_t>(whole + (scaled - static_cast<float>(whole) >= 0.5f ? 1 : 0));
}

}  // namespace

PaintColor PaintColor::Gray(float gray) {
    return DeviceColor(ColorFamily::kDeviceGray, fz_device_gray(pdsdk::Ctx()), {gray});
}

PaintColor PaintColor::Rgb(float r, float g, float b) {
    return DeviceColor(ColorFamily::kDeviceRGB, fz_device_rgb(pdsdk::Ctx()), {r, g, b});
}

PaintColor PaintColor::Cmyk(float c, float m, float y, float k) {
    return DeviceColor(ColorFamily::kDeviceCMYK, fz_device_cmyk(pdsdk::Ctx()), {c, m, y, k});
}

// For example (1, 0.5, 0) gives 255 | 128 << 8, which is 33023.
int PackColorRef(float r, float g, float b) { return ToByte(r) | ToByte(g) << 8 | ToByte(b) << 16; }

int ColorToColorRef(const PaintColor& color) {
    const ColorComponentList& v = color.components;
    switch (color.space.family) {
    case ColorFamily::kNone:
    // A pattern space may carry an underlying space, so it is turned away here before that space
    // could be converted as if it were the colour.
    case ColorFamily::kPattern: return -1;
    case ColorFamily::kDeviceGray: return v.empty() ? -1 : PackColorRef(v[0], v[0], v[0]);
    case ColorFamily::kDeviceRGB: return v.size() < 3 ? -1 : PackColorRef(v[0], v[1], v[2]);
    default: break;
    }
    fz_colorspace* space = color.space.space.get();
    if (!space)
        return -1;
    fz_context* ctx = pdsdk::Ctx();
    // The conversion reads as many values as the space has components, which may be more than the
    // colour holds; the zero fill supplies the rest, and the size test below keeps it within this
    // array.
    float input[FZ_MAX_COLORS] = {};
    const size_t n = std::min<size_t>(v.size(), FZ_MAX_COLORS);
    std::copy_n(v.begin(), n, input);
    float rgb[3] = {0, 0, 0};
    const bool ok = pdsdk::TryMu(ctx, [&] {
        if (fz_colorspace_n(ctx, space) <= FZ_MAX_COLORS)
            fz_convert_color(ctx, space, input, fz_device_rgb(ctx), rgb, nullptr, fz_default_color_params);
    });
    return ok ? PackColorRef(rgb[0], rgb[1], rgb[2]) : -1;
}

void ColorStateData::SetFillColor(PaintColor color) {
    fill = std::move(color);
    // Computed from the member, since the parameter has been moved from.
    fillRGB = ColorToColorRef(fill);
}

void ColorStateData::SetStrokeColor(PaintColor color) {
    stroke = std::move(color);
    strokeRGB = ColorToColorRef(stroke);
}

void ColorStateData::SetComponents(bool toStroke, const float* values, size_t count) {
    PaintColor& color = toStroke ? stroke : fill;
    // The component count never changes here: surplus values are dropped, and three values given
    // to a CMYK colour would replace c, m and y and keep k.
    std::copy_n(values, std::min(count, color.components.size()), color.components.begin());
    (toStroke ? strokeRGB : fillRGB) = ColorToColorRef(color);
}

fz_rect ClipPathData::Bounds() const {
    fz_rect box = fz_infinite_rect;
    for (const Entry& entry : paths)
        box = fz_intersect_rect(box, entry.path.Bounds());
    for (const auto& group : textGroups) {
        // Texts of one group add up, while groups and paths cut each other. Texts spanning x 0-10
        // and 20-30 make a group box of 0-30, and a path spanning 5-25 reduces that to 5-25.
        fz_rect groupBox = fz_empty_rect;
        for (const auto& text : group)
            groupBox = pdsdk::UnionBox(groupBox, text->GetRect());
        box = fz_intersect_rect(box, groupBox);
    }
    return box;
}

void ClipPathData::Transform(const fz_matrix& m) {
    for (Entry& entry : paths)
        entry.path.Transform(m);
    for (auto& group : textGroups) {
        for (auto& text : group) {
            // The texts are const and may be shared with other copies of this clip, so each is
            // replaced by a moved copy instead of being moved in place.
            auto moved = std::make_shared<PageTextObject>(*text);
            moved->Transform(m);
            text = std::move(moved);
        }
    }
}
