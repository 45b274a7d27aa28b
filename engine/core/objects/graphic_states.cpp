#include "core/objects/graphic_states.h"

#include <algorithm>

#include "core/mupdf_guard.h"
#include "core/objects/rect_util.h"
#include "core/objects/text_object.h"

bool CPDF_ColorSpace::operator==(const CPDF_ColorSpace& other) const {
    return family == other.family && definition == other.definition && space == other.space &&
           components == other.components;
}

void CPDF_ColorComponents::assign(const float* first, const float* last) {
    size_ = static_cast<size_t>(last - first);
    if (size_ > kInline)
        more_.assign(first, last);
    else
        std::copy(first, last, held_.begin());
}

void CPDF_ColorComponents::assign(size_t count, float value) {
    size_ = count;
    if (size_ > kInline)
        more_.assign(count, value);
    else
        std::fill_n(held_.begin(), count, value);
}

bool CPDF_ColorComponents::operator==(const CPDF_ColorComponents& other) const {
    return std::equal(begin(), end(), other.begin(), other.end());
}

bool CPDF_Color::operator==(const CPDF_Color& other) const {
    return space == other.space && components == other.components && pattern == other.pattern;
}

namespace {

CPDF_Color DeviceColor(CPDF_ColorFamily family, fz_colorspace* space, std::initializer_list<float> components) {
    CPDF_Color color;
    color.space.family = family;
    color.space.space = pdsdk::ColorSpaceRef::Keep(space);
    color.space.components = static_cast<int>(components.size());
    color.components = components;
    return color;
}

// v (0..1) as a byte, rounded half away from zero; a value that is not a number gives 0.
uint8_t ToByte(float v) {
    const float scaled = std::clamp(v, 0.0f, 1.0f) * 255.0f;
    if (!(scaled > 0))
        return 0;
    // The fraction left after taking the whole part is exact, so this rounds as lround does.
    const int whole = static_cast<int>(scaled);
    return static_cast<uint8_t>(whole + (scaled - static_cast<float>(whole) >= 0.5f ? 1 : 0));
}

}  // namespace

CPDF_Color CPDF_Color::Gray(float gray) {
    return DeviceColor(CPDF_ColorFamily::kDeviceGray, fz_device_gray(pdsdk::Ctx()), {gray});
}

CPDF_Color CPDF_Color::Rgb(float r, float g, float b) {
    return DeviceColor(CPDF_ColorFamily::kDeviceRGB, fz_device_rgb(pdsdk::Ctx()), {r, g, b});
}

CPDF_Color CPDF_Color::Cmyk(float c, float m, float y, float k) {
    return DeviceColor(CPDF_ColorFamily::kDeviceCMYK, fz_device_cmyk(pdsdk::Ctx()), {c, m, y, k});
}

int PackColorRef(float r, float g, float b) { return ToByte(r) | ToByte(g) << 8 | ToByte(b) << 16; }

int ColorToColorRef(const CPDF_Color& color) {
    const CPDF_ColorComponents& v = color.components;
    switch (color.space.family) {
    case CPDF_ColorFamily::kNone:
    case CPDF_ColorFamily::kPattern: return -1;
    case CPDF_ColorFamily::kDeviceGray: return v.empty() ? -1 : PackColorRef(v[0], v[0], v[0]);
    case CPDF_ColorFamily::kDeviceRGB: return v.size() < 3 ? -1 : PackColorRef(v[0], v[1], v[2]);
    default: break;
    }
    fz_colorspace* space = color.space.space.get();
    if (!space)
        return -1;
    fz_context* ctx = pdsdk::Ctx();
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

void CPDF_ColorStateData::SetFillColor(CPDF_Color color) {
    fill = std::move(color);
    fillRGB = ColorToColorRef(fill);
}

void CPDF_ColorStateData::SetStrokeColor(CPDF_Color color) {
    stroke = std::move(color);
    strokeRGB = ColorToColorRef(stroke);
}

void CPDF_ColorStateData::SetComponents(bool toStroke, const float* values, size_t count) {
    CPDF_Color& color = toStroke ? stroke : fill;
    std::copy_n(values, std::min(count, color.components.size()), color.components.begin());
    (toStroke ? strokeRGB : fillRGB) = ColorToColorRef(color);
}

fz_rect CPDF_ClipPathData::Bounds() const {
    fz_rect box = fz_infinite_rect;
    for (const Entry& entry : paths)
        box = fz_intersect_rect(box, entry.path.Bounds());
    for (const auto& group : textGroups) {
        fz_rect groupBox = fz_empty_rect;
        for (const auto& text : group)
            groupBox = pdsdk::UnionBox(groupBox, text->GetRect());
        box = fz_intersect_rect(box, groupBox);
    }
    return box;
}

void CPDF_ClipPathData::Transform(const fz_matrix& m) {
    for (Entry& entry : paths)
        entry.path.Transform(m);
    for (auto& group : textGroups) {
        for (auto& text : group) {
            auto moved = std::make_shared<CPDF_TextObject>(*text);
            moved->Transform(m);
            text = std::move(moved);
        }
    }
}
