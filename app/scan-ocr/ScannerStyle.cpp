#include "scan-ocr/ScannerStyle.h"

#include "ui/ThemeColor.h"
#include "ui/ThemeManager.h"

namespace {

// Theme slots of the style's colours.
constexpr int kWindowBackgroundSlot = 31;
constexpr int kDividerSlot = 33;
constexpr int kAccentSlot = 51;
constexpr int kAccentStrongSlot = 52;
constexpr int kDangerSlot = 57;
constexpr int kTextStrongSlot = 199;
constexpr int kTextSlot = 200;
constexpr int kTextSecondarySlot = 206;
constexpr int kTextMutedSlot = 208;
constexpr int kSurfaceSlot = 211;
constexpr int kBorderSlot = 213;

constexpr uint32_t kAccentTintAlpha = 0x1A;
constexpr uint32_t kDangerTintAlpha = 0x1C;

// The program's face where no theme names one.
constexpr char kDefaultFace[] = "Inter";

constexpr float kHoverPlateShare = 0.06f;
constexpr float kDarkCardShade = 0.15f;
constexpr uint32_t kBlack = 0xFF000000u;

// The text colour laid over the ground at the given share, opaque.
uint32_t TextOver(uint32_t text, uint32_t ground, float share) {
    uint32_t out = 0xFF000000u;
    for (int shift : {16, 8, 0}) {
        const float channel = share * float((text >> shift) & 0xFF) + (1.0f - share) * float((ground >> shift) & 0xFF);
        out |= (uint32_t(int(channel + 0.5f)) & 0xFFu) << shift;
    }
    return out;
}

}  // namespace

ScannerStyle ScannerStyle::From(const ThemeManager* theme) {
    const auto slot = [theme](int number, uint32_t fallback) { return theme ? theme->Color(number) : fallback; };
    ScannerStyle s{};
    s.windowBackground = slot(kWindowBackgroundSlot, 0xFFEBEBEB);
    s.panelBackground = 0xFFF5F7FA;
    s.text = slot(kTextSlot, 0xFF3D3D3D);
    // In a dark theme the cards are the window's dark grey a shade deeper, and the light text's
    // tints are laid over them: the theme keeps its white surface slot in dark mode, where
    // light text would not read.
    const bool dark = theme && theme->IsDarkMode();
    s.surface = dark ? TextOver(kBlack, s.windowBackground, kDarkCardShade) : slot(kSurfaceSlot, 0xFFFFFFFF);
    s.border = slot(kBorderSlot, 0xFFDFE2E7);
    s.divider = slot(kDividerSlot, 0xFFCECECE);
    s.accent = slot(kAccentSlot, 0xFF7479FF);
    s.accentStrong = slot(kAccentStrongSlot, 0xFF555BFF);
    s.accentTint = theme_color::WithAlpha(s.accent, kAccentTintAlpha);
    s.danger = slot(kDangerSlot, 0xFFF26969);
    s.dangerTint = theme_color::WithAlpha(s.danger, kDangerTintAlpha);
    s.success = 0xFF3BB273;
    s.textStrong = slot(kTextStrongSlot, 0xFF242424);
    s.textMuted = slot(kTextMutedSlot, 0xFF818181);
    s.textSecondary = slot(kTextSecondarySlot, 0xFF595959);
    s.cardBackground = dark ? TextOver(s.text, s.surface, kHoverPlateShare) : 0xFFFBFCFD;
    s.outline = slot(kDividerSlot, 0xFFDDE1E7);
    s.white = 0xFFFFFFFF;
    const uint32_t ground = dark ? s.surface : s.white;
    s.textTint5 = TextOver(s.text, ground, 0.05f);
    s.textTint6 = TextOver(s.text, ground, 0.06f);
    s.textTint10 = TextOver(s.text, ground, 0.10f);
    s.textTint10b = s.textTint10;
    s.textTint12 = TextOver(s.text, ground, 0.12f);
    s.textTint22 = TextOver(s.text, ground, 0.22f);
    s.textTint38 = TextOver(s.text, ground, 0.38f);
    s.fontFace = theme && !theme->FaceName().isEmpty() ? theme->FaceName() : QString::fromLatin1(kDefaultFace);
    return s;
}

ScannerStyle ScannerStyle::Current() { return From(ThemeManager::PeekInstance()); }

QString FormatDuration(uint32_t milliseconds) {
    const uint32_t seconds = milliseconds / 1000;
    const uint32_t hours = seconds / 3600;
    if (hours > 0)
        return QString::asprintf("%u:%02u:%02u", hours, (seconds % 3600) / 60, seconds % 60);
    return QString::asprintf("%u:%02u", (seconds % 3600) / 60, seconds % 60);
}
