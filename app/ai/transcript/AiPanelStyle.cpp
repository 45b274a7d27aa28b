/*
 * Copies theme colours and fixed text sizes into one static style that Get hands out by const
 * reference. Get fills it on the first call, and Reload overwrites the same object, so references
 * held by callers see the new values.
 */
#include "ai/transcript/AiPanelStyle.h"

#include "ui/ThemeManager.h"

namespace {

// The theme's slots the panel's colours come from.
constexpr int kBackgroundSlot = theme_slot::kWindowBackground;
constexpr int kDarkSurfaceSlot = theme_slot::kControlBackground;
constexpr int kBorderSlot = 33;
constexpr int kAccentSlot = 51;
constexpr int kAccentHoverSlot = 52;
constexpr int kMutedFillSlot = theme_slot::kSecondaryButton;
constexpr int kDisabledInputSlot = 56;
constexpr int kDividerSlot = theme_slot::kPanelBackground;
constexpr int kUserBubbleSlot = theme_slot::kLine;
constexpr int kTextSlot = theme_slot::kText;
constexpr int kSecondaryTextSlot = 201;
constexpr int kTertiaryTextSlot = 202;
constexpr int kFaintTextSlot = 203;
constexpr uint32_t kLightSurface = 0xFFFFFFFFu;
// Alpha 0x26 is 38 of 255, about 15 percent, so a tint lets the surface under it show through.
constexpr uint32_t kTintAlpha = 0x26000000u;
constexpr uint32_t kOpaque = 0xFF000000u;
constexpr uint32_t kRgbMask = 0x00FFFFFFu;

AiPanelStyle& Instance() {
    static AiPanelStyle style;
    return style;
}

void ReadTheme(AiPanelStyle& style) {
    const ThemeManager* theme = ThemeManager::GetInstance();
    if (!theme)
        return;
    style.backgroundColor = theme->Color(kBackgroundSlot);
    style.surfaceColor = theme->IsDarkMode() ? theme->Color(kDarkSurfaceSlot) : kLightSurface;
    style.borderColor = theme->Color(kBorderSlot);
    style.borderAltColor = theme->Color(kBorderSlot);
    style.accentColor = theme->Color(kAccentSlot);
    style.accentHoverColor = theme->Color(kAccentHoverSlot);
    // The slot's own alpha is masked off first: 0xFF336699 becomes 0x26336699.
    style.accentTintColor = (theme->Color(kAccentSlot) & kRgbMask) | kTintAlpha;
    style.mutedFillColor = theme->Color(kMutedFillSlot);
    style.userBubbleColor = theme->Color(kUserBubbleSlot);
    style.textColor = theme->Color(kTextSlot);
    style.secondaryTextColor = theme->Color(kSecondaryTextSlot);
    style.tertiaryTextColor = theme->Color(kTertiaryTextSlot);
    style.faintTextColor = theme->Color(kFaintTextSlot);
    style.dividerColor = theme->Color(kDividerSlot);
    // Here the alpha is forced to full, whatever the slot holds.
    style.disabledInputColor = (theme->Color(kDisabledInputSlot) & kRgbMask) | kOpaque;
    style.fontFace = theme->FaceName();
    style.labelFontSize = 9.0f;
    style.captionFontSize = 8.25f;
    style.titleFontSize = 10.5f;
}

}  // namespace

const AiPanelStyle& AiPanelStyle::Get() {
    // The static initialiser runs once per process. If there is no theme manager at that moment,
    // the colours stay 0 until Reload.
    static const bool read = [] {
        ReadTheme(Instance());
        return true;
    }();
    (void)read;
    return Instance();
}

void AiPanelStyle::Reload() {
    // Uses up the one-time read, so that a later Get returns what is read here.
    Get();
    ReadTheme(Instance());
}
