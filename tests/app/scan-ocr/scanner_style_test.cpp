// The scanner dialog's colours without a theme and in both modes of one, and its duration
// texts.
#include <gtest/gtest.h>

#include "app/ui/qt_app.h"
#include "scan-ocr/ScannerStyle.h"
#include "ui/ThemeColor.h"
#include "ui/ThemeManager.h"

namespace {

// Checks the text of scan durations and the colours ScannerStyle gives with and without a theme.
// The duration cases show that parts of a second are dropped (3599999 ms is still 59:59) and that
// hours run past a day. The colour tests compare fixed values first, then measure contrast after a
// theme is applied to the shared ThemeManager.
TEST(ScannerFormat, Durations) {
    const struct {
        uint32_t ms;
        const char* text;
    } cases[] = {
        {0, "0:00"},        {999, "0:00"},        {61000, "1:01"},
        {3599999, "59:59"}, {3600000, "1:00:00"}, {(25u * 3600 + 61) * 1000, "25:01:01"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatDuration(c.ms).toStdString(), c.text) << c.ms;
}

TEST(ScannerStyle, FixedColoursWithoutATheme) {
    const ScannerStyle style = ScannerStyle::From(nullptr);
    EXPECT_EQ(style.text, 0xFF3D3D3Du);
    EXPECT_EQ(style.textTint10, 0xFFECECECu);  // 229.5 + 6.1 = 236
    EXPECT_EQ(style.textTint38, 0xFFB5B5B5u);  // 23.18 + 158.1 = 181
    EXPECT_EQ(style.textTint10b, style.textTint10);
    // The tints from here on carry their strength in the top byte, the alpha, while the text tints
    // above are opaque mixes with white.
    EXPECT_EQ(style.accentTint, 0x1A7479FFu);
    EXPECT_EQ(style.dangerTint, 0x1CF26969u);
    EXPECT_EQ(theme_color::WithAlpha(0xFF7479FF, 0x1A), 0x1A7479FFu);
    EXPECT_FALSE(style.fontFace.isEmpty());
}

// The cards, the lists and the text on them read in the light and in the dark mode.
TEST(ScannerStyle, TextReadsOnTheCardsInBothModes) {
    EnsureQtApplication();
    ThemeManager* theme = ThemeManager::GetInstance();
    theme->InitMetricsAndFonts();
    for (int mode : {ThemeManager::kLightMode, ThemeManager::kDarkMode}) {
        theme->ApplyTheme(0, mode, false, false);
        // Fetched again after each ApplyTheme, so that the colours measured belong to the mode
        // just set.
        const ScannerStyle style = ScannerStyle::Current();
        for (uint32_t ink : {style.text, style.textStrong, style.textSecondary, style.textMuted})
            EXPECT_GE(theme_color::ContrastRatio(ink, style.surface), theme_color::kTextContrast)
                << mode << std::hex << " " << ink;
        EXPECT_LT(theme_color::ContrastRatio(style.textTint5, style.surface), 1.2)
            << mode << ": a disabled fill, close to the card";
    }
    // The manager is shared by the whole process; dropping it keeps the last mode set here from
    // reaching later tests.
    ThemeManager::DestroyInstance();
}

}  // namespace
