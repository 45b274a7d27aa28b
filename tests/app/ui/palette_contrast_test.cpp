// The theme's text and background pairs, each against the contrast its use asks for (texts
// 4.5:1, large texts, icons and the marks of controls 3:1), in the light and in the dark theme.
#include <gtest/gtest.h>

#include <QColor>

#include "base/settings/ProfileStore.h"
#include "qt_app.h"
#include "support/image_contrast.h"
#include "ui/ThemeColor.h"
#include "ui/ThemeManager.h"
#include "ui/ThemeSlots.h"
#include "ui/kit/ButtonThemeSlots.h"

namespace {

using theme_color::kLargeTextContrast;
using theme_color::kTextContrast;

constexpr int kNone = -1;

struct Pair {
    const char* where;
    int text;
    int background;
    double least;
    // The slot a translucent background is laid over; kNone when the background is opaque.
    int under = kNone;
};

// Where a user reads them, and the slots they are painted with.
constexpr Pair kPairs[] = {
    {"primary button", 59, 51, kTextContrast},
    {"primary button under the pointer", 60, 52, kTextContrast},
    {"home: Open PDF card and its hint", 211, 215, kTextContrast},
    {"home: Create PDF card's hint", 201, 222, kTextContrast},
    {"home: Create PDF card's hint under the pointer", 201, 224, kTextContrast},
    {"home: the chosen chip", 205, 229, kTextContrast, 220},
    {"properties: the chosen tab", 47, 464, kTextContrast},
    {"password protection: More Options", 205, 31, kTextContrast},
    {"segment tab not chosen", 97, 91, kTextContrast},
    {"segment tab under the pointer", 98, 92, kTextContrast},
    {"segment tab chosen", 99, 93, kTextContrast},
    {"secondary text on the window (compress, compare hints)", 208, 31, kTextContrast},
    {"secondary text on a control field (compress cards)", 208, 106, kTextContrast},
    {"compare: a mode card's help text on the chosen card", 208, 91, kTextContrast},
    {"combine: the empty list's hint", 152, 151, kTextContrast},
    {"talk PDF: the first-use text", 202, 220, kTextContrast},
    {"attachments: a file's size", 413, 403, kTextContrast},
    {"attachments: a file's date on a chosen row", 414, 405, kTextContrast},
    {"bookmarks: the chosen bookmark", 526, 527, kTextContrast},
    {"bookmarks: the chosen bookmark under the pointer", 526, 528, kTextContrast},
    {"password: Incorrect password", 208, 196, kTextContrast},
    {"comments: the search field's clear mark", 208, 106, kLargeTextContrast},
    {"an edit field's placeholder (comments: Search comment)", theme_slot::kPlaceholderText, 106, kTextContrast},
    {"radio button: an unchosen ring on the window", button_slot::kRadioMark[0], 31, kLargeTextContrast},
    {"radio button: the chosen disc on the window", button_slot::kRadioMark[2], 31, kLargeTextContrast},
};

using pelcaro_test::Over;

class PaletteContrastTest : public testing::TestWithParam<int> {
protected:
    void SetUp() override {
        EnsureQtApplication();
        ProfileStore().DeleteProfileSection("Appearance");
        theme = ThemeManager::GetInstance();
        theme->InitMetricsAndFonts();
        theme->ApplyTheme(0, GetParam(), false, false);
    }
    void TearDown() override { ThemeManager::DestroyInstance(); }

    ThemeManager* theme = nullptr;
};

TEST_P(PaletteContrastTest, EveryPairReadsAtItsRatio) {
    for (const Pair& pair : kPairs) {
        uint32_t background = theme->Color(pair.background);
        if (pair.under != kNone)
            background = Over(background, theme->Color(pair.under));
        const uint32_t text = Over(theme->Color(pair.text), background);
        EXPECT_GE(theme_color::ContrastRatio(text, background), pair.least)
            << pair.where
            << QString::asprintf(": %06X on %06X", text & 0xFFFFFFu, background & 0xFFFFFFu).toStdString();
    }
}

// A disabled primary button is told from an enabled one: its fill keeps little of the accent's
// colour, and its text stands out less than an enabled button's.
TEST_P(PaletteContrastTest, DisabledPrimaryButtonLooksDisabled) {
    const uint32_t window = theme->Color(31);
    const uint32_t enabled = theme->Color(button_slot::kPrimaryFill[0]);
    const uint32_t disabled = Over(theme->Color(button_slot::kPrimaryFill[2]), window);
    EXPECT_LT(QColor::fromRgba(disabled).hsvSaturation(), QColor::fromRgba(enabled).hsvSaturation() / 2);
    EXPECT_LT(theme_color::ContrastRatio(Over(theme->Color(button_slot::kPrimaryText[2]), disabled), disabled),
              theme_color::ContrastRatio(theme->Color(button_slot::kPrimaryText[0]), enabled));
}

// An unchosen radio button is an empty field inside its ring, not a filled disc.
TEST_P(PaletteContrastTest, UnchosenRadioButtonIsEmpty) {
    EXPECT_EQ(theme->Color(button_slot::kRadioCentre), theme->Color(button_slot::kCheckUncheckedFill));
}

// Every preset keeps the primary buttons' and the accent texts' contrast, in both themes.
TEST_P(PaletteContrastTest, AccentTextAndFillsReadForEveryPreset) {
    for (int preset = 0; preset <= 14; ++preset) {
        theme->ApplyTheme(preset, GetParam(), false, false);
        EXPECT_GE(theme_color::ContrastRatio(theme->Color(59), theme->Color(51)), kTextContrast) << preset;
        EXPECT_GE(theme_color::ContrastRatio(theme->Color(205), theme->Color(31)), kTextContrast) << preset;
    }
}

INSTANTIATE_TEST_SUITE_P(Themes, PaletteContrastTest,
                         testing::Values(ThemeManager::kLightMode, ThemeManager::kDarkMode),
                         [](const testing::TestParamInfo<int>& info) {
                             return info.param == ThemeManager::kDarkMode ? "Dark" : "Light";
                         });

}  // namespace
