/*
 * Builds the panels' colours from numbered theme slots and blends further shades from them.
 * Nothing is cached: each call to Current() reads the theme anew, so a widget that keeps a style
 * must ask again after a theme change.
 */
#include "security/look/SidePanelStyle.h"

#include <algorithm>

#include "ui/ThemeManager.h"

namespace {

// Theme slots of the look.
enum Slot : int {
    kWindow = 31,
    kOutline = 33,
    kAccent = 51,
    kAccentStrong = 52,
    kDanger = 57,
    kInputBackground = 106,
    kTitleText = 199,
    kText = 200,
    kNoteText = 204,
    kBodyText = 206,
    kSecondaryText = 208,
    kCardBorder = 213,
};

QColor WithAlpha(QColor color, int alpha) {
    color.setAlpha(alpha);
    return color;
}

}  // namespace

QColor MixColor(QColor first, QColor second, double factor) {
    const double t = std::clamp(factor, 0.0, 1.0);
    // Adding 0.5 before the cast rounds to nearest: 0 and 255 at factor 0.25 give 63.75, stored as
    // 64.
    const auto mix = [t](int a, int b) { return static_cast<int>(a * (1 - t) + b * t + 0.5); };
    return QColor(mix(first.red(), second.red()), mix(first.green(), second.green()), mix(first.blue(), second.blue()));
}

SidePanelStyle SidePanelStyle::FromTheme(const ThemeManager* theme) {
    // The fallback serves only when there is no theme at all; a theme's answer is taken as it
    // comes, made opaque.
    const auto slot = [theme](int number, QRgb fallback) {
        return QColor::fromRgb(theme ? theme->Color(number) | 0xFF000000u : fallback);
    };
    SidePanelStyle s;
    const QColor background = slot(kWindow, 0xFFEBEBEB);
    s.text = slot(kText, 0xFF3D3D3D);
    s.secondaryText = slot(kSecondaryText, 0xFF818181);
    // Without a theme, 235 and 61 mixed at 0.03 give a grey of 230, slightly darker than the
    // window.
    s.panelBackground = MixColor(background, s.text, 0.03);
    s.cardBackground = theme && theme->IsDarkMode() ? slot(kInputBackground, 0xFFFFFFFF) : QColor(Qt::white);
    s.cardBorder = slot(kCardBorder, 0xFFE4E7EC);
    s.outline = slot(kOutline, 0xFFCECECE);
    s.accent = slot(kAccent, 0xFF7479FF);
    s.accentStrong = slot(kAccentStrong, 0xFF555BFF);
    // 0x1A is 26 of 255, about a tenth. This tint lets what lies below show through, while
    // accentWash mixes a tenth into the card colour and is opaque.
    s.accentTint = WithAlpha(s.accent, 0x1A);
    s.accentTintStrong = WithAlpha(s.accent, 0x42);
    s.danger = slot(kDanger, 0xFFF26969);
    s.dangerTint = WithAlpha(s.danger, 0x1C);
    s.titleText = slot(kTitleText, 0xFF242424);
    s.mutedText = MixColor(s.secondaryText, background, 0.35);
    s.bodyText = slot(kBodyText, 0xFF595959);
    s.noteText = slot(kNoteText, 0xFF4D4D4D);
    s.divider = MixColor(background, s.text, 0.12);
    s.hoverFill = MixColor(s.cardBackground, s.accent, 0.12);
    s.accentWash = MixColor(s.cardBackground, s.accent, 0.1);
    s.iconColor = s.secondaryText;
    // Shares its slot with outline, so the two differ only in their fallbacks.
    s.neutralFill = slot(kOutline, 0xFFD3D7DE);
    s.fontFace = theme && !theme->FaceName().isEmpty() ? theme->FaceName() : QStringLiteral("Sans Serif");
    return s;
}

SidePanelStyle SidePanelStyle::Current() { return FromTheme(ThemeManager::PeekInstance()); }
