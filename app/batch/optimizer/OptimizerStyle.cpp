/*
 * Holds one process-wide set of colours and a font name for the optimizer's screens, taken from
 * the theme, or from fixed values when there is none. Some colours come straight from theme slots
 * and others are mixed from those by BlendOptimizerColors, so FillFromTheme must set a source
 * before what is mixed from it. The set is filled on first use and after that only by Reload.
 */
#include "batch/optimizer/OptimizerStyle.h"

#include <cmath>

#include "ui/ThemeManager.h"
#include "ui/ThemeColor.h"
#include "ui/ThemeSlots.h"

namespace {

// Theme slots of the style's colours.
constexpr int kBackgroundSlot = 31;
constexpr int kBorderSlot = 33;
constexpr int kAccentSlot = 51;
constexpr int kAccentStrongSlot = 52;
constexpr int kWarningSlot = 57;
constexpr int kDarkCardSlot = 106;
constexpr int kTitleTextSlot = 199;
constexpr int kTextSlot = 200;
constexpr int kLabelTextSlot = 206;
constexpr int kSecondaryTextSlot = 208;
constexpr int kCardBorderSlot = 213;

// The theme's face when no theme exists yet.
constexpr char kDefaultFace[] = "Inter";

}  // namespace

// Rounds each channel to the nearest value and ignores the alpha of both inputs. The percentages
// should total 100, since a channel above 255 would wrap at the mask. For 235 at 97 and 61 at 3
// the sum is 227.95 + 1.83 = 229.78, which gives 230.
uint32_t BlendOptimizerColors(uint32_t a, int percentA, uint32_t b, int percentB) {
    uint32_t out = 0xFF000000u;
    for (int shift : {16, 8, 0}) {
        const double channel = ((a >> shift) & 0xFF) * percentA / 100.0 + ((b >> shift) & 0xFF) * percentB / 100.0;
        const uint32_t value = static_cast<uint32_t>(static_cast<int>(channel + 0.5)) & 0xFFu;
        out |= value << shift;
    }
    return out;
}

namespace {

void FillFromTheme(OptimizerStyle& s) {
    const ThemeManager* theme = ThemeManager::PeekInstance();
    const auto slot = [theme](int number, uint32_t fallback) { return theme ? theme->Color(number) : fallback; };
    s.background = slot(kBackgroundSlot, 0xFFEBEBEB);
    s.text = slot(kTextSlot, 0xFF3D3D3D);
    s.panelBackground = BlendOptimizerColors(s.background, 97, s.text, 3);
    // A light theme gets plain white too; the slot is read only in dark mode.
    s.cardBackground = theme && theme->IsDarkMode() ? theme->Color(kDarkCardSlot) : 0xFFFFFFFF;
    s.cardBorder = slot(kCardBorderSlot, 0xFFDFE2E7);
    s.border = slot(kBorderSlot, 0xFFCECECE);
    s.accent = slot(kAccentSlot, 0xFF7479FF);
    s.accentStrong = slot(kAccentStrongSlot, 0xFF555BFF);
    s.accentTint = theme_color::WithAlpha(s.accent, 0x1A);
    s.accentText = slot(theme_slot::kAccentText, 0xFF4F52AD);
    s.warning = slot(kWarningSlot, 0xFFF26969);
    s.warningTint = theme_color::WithAlpha(s.warning, 0x1C);
    s.titleText = slot(kTitleTextSlot, 0xFF242424);
    s.secondaryText = slot(kSecondaryTextSlot, 0xFF818181);
    s.labelText = slot(kLabelTextSlot, 0xFF595959);
    s.divider = BlendOptimizerColors(s.background, 88, s.text, 12);
    s.accentWash = BlendOptimizerColors(s.cardBackground, 88, s.accent, 12);
    s.accentWashLight = BlendOptimizerColors(s.cardBackground, 90, s.accent, 10);
    s.iconTile = BlendOptimizerColors(s.cardBackground, 94, s.text, 6);
    s.iconColor = s.secondaryText;
    // Same slot as border, so the two differ only without a theme.
    s.trackColor = slot(kBorderSlot, 0xFFDDE1E7);
    s.overlayDim = 0x4814161C;
    s.fontFace = theme && !theme->FaceName().isEmpty() ? theme->FaceName() : QString::fromLatin1(kDefaultFace);
}

}  // namespace

OptimizerStyle& OptimizerStyle::Instance() {
    static OptimizerStyle style = [] {
        OptimizerStyle made{};
        FillFromTheme(made);
        return made;
    }();
    return style;
}

// Refills the same object in place, so references from Instance stay valid.
void OptimizerStyle::Reload() { FillFromTheme(Instance()); }
