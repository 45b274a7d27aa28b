/*
 * Checks the theme's colours, stored choice, sizes and broadcast, and that windows drawn by Qt and
 * by the program take on its colours. Tests on the ThemeTest fixture start from an emptied
 * Appearance section and a new ThemeManager, change the theme through its setters and read the
 * slots back by number. The manager is a single shared instance, so the fixture destroys it after
 * each test; the life test relies on finding none. In the setters, the last two flags ask for
 * storing the choice and for broadcasting it.
 */
#include <gtest/gtest.h>

#include <QDialog>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QStyle>
#include <QTabBar>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "qt_app.h"
#include "support/image_contrast.h"
#include "dialogs/AboutDialog.h"
#include "base/settings/ProfileStore.h"
#include "ui/ApplicationPalette.h"
#include "ui/ThemeChangedEvent.h"
#include "ui/ThemeManager.h"

namespace {

// Colours are compared as text so that a failure prints them in hexadecimal, with the alpha digits
// in front.
QString Hex(uint32_t argb) { return QString::asprintf("%08X", argb); }

// The default of -1 tells an entry that was never written from a stored 0.
int Stored(const char* name) { return ProfileStore().GetProfileInt("Appearance", name, -1); }

// The window's menu bar is made without reading an image file: the first one read loads every
// image plugin, which showing the window does not need. Its overflow arrow is still there.
TEST(ApplicationStyleTest, AMenuBarIsMadeWithoutLoadingImagePlugins) {
    EnsureQtApplication();
    ApplyApplicationPalette(QApplication::palette());
    QMainWindow window;
    const QMenuBar* bar = window.menuBar();
    const QIcon arrow = bar->style()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
    // On Linux this file lists every library mapped into the process, so a loaded image plugin
    // shows up by its folder's name. One loaded earlier by the same process would show up too, so
    // the check holds only while nothing before it has brought one in.
    QFile maps(QStringLiteral("/proc/self/maps"));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    EXPECT_FALSE(maps.readAll().contains("/imageformats/"));
    // Drawn when shown: some of its pixels are painted.
    const QImage drawn = arrow.pixmap(16, 16).toImage();
    ASSERT_EQ(drawn.size(), QSize(16, 16));
    EXPECT_TRUE(pelcaro_test::HasVisiblePixel(drawn));
}

// A fresh, initialised theme over an empty settings file, asking a fake desktop in mode 2.
class ThemeTest : public testing::Test {
protected:
    // The section is emptied before the theme is initialised, because initialising reads the
    // stored choice.
    void SetUp() override {
        EnsureQtApplication();
        ProfileStore().DeleteProfileSection("Appearance");
        theme = ThemeManager::GetInstance();
        // The reader looks at the fixture's flag at each call, so a test can switch the desktop by
        // setting desktopDark. It captures the fixture, which outlives the theme because TearDown
        // destroys the theme first. A test that makes a new instance does not get this reader with
        // it.
        theme->SetDesktopSchemeReader([this] { return desktopDark; });
        theme->InitMetricsAndFonts();
    }
    void TearDown() override { ThemeManager::DestroyInstance(); }

    ThemeManager* theme = nullptr;
    bool desktopDark = false;
};

TEST(ThemeColorTest, BlendAndHover) {
    struct Case {
        uint32_t base, target;
        float t;
        uint32_t expected;
    };
    // Each channel moves by the fraction t towards the target and is then rounded. In the first
    // case red goes from 235 towards 116: 235 - 119 * 0.07 = 226.67, which rounds to 227, or E3.
    // Blue goes from 235 towards 255 and gives 236.4, or EC.
    const Case cases[] = {
        {0xEBEBEB, 0x7479FF, 0.07f, 0xFFE3E3EC},     // the tinted window background
        {0x11223344, 0x55667788, 0.0f, 0xFF223344},  // alpha is always opaque
        {0x000000, 0xFFFFFF, 2.0f, 0xFFFFFFFF},      // t clamps to 1
        {0x000000, 0xFFFFFF, -1.0f, 0xFF000000},     // and to 0
        {0x000000, 0xFFFFFF, 0.5f, 0xFF808080},      // 127.5 rounds half up
    };
    for (const Case& c : cases)
        EXPECT_EQ(Hex(ThemeManager::BlendColor(c.base, c.target, c.t)), Hex(c.expected));
}

// Presets run from 0 to 14; 15 and -1 lie just outside and must give preset 0's colours.
TEST(ThemeColorTest, PresetReadersReplaceOutOfRangeByZero) {
    EXPECT_EQ(Hex(ThemeManager::GetPresetAccentColor(1)), "FF0B57D0");
    EXPECT_EQ(Hex(ThemeManager::GetPresetTintColor(14)), "FFFADBDF");
    EXPECT_EQ(Hex(ThemeManager::GetPresetToneColor(15)), "FFD8D8D8");
    EXPECT_EQ(Hex(ThemeManager::GetPresetAccentColor(-1)), "FF7479FF");
}

TEST(ThemeLifeTest, WindowBackgroundBeforeInitialisationIsTheDefault) {
    EnsureQtApplication();
    // PeekInstance must not create the theme, and asking for the window background must not need
    // one. This fails if an earlier test leaves its instance behind.
    EXPECT_EQ(ThemeManager::PeekInstance(), nullptr);
    EXPECT_EQ(Hex(ThemeManager::GetWindowBkColor()), "FFF0F0F0");
    // The instance now exists but is not initialised, so the background is still the default grey.
    ThemeManager::GetInstance();
    EXPECT_EQ(Hex(ThemeManager::GetWindowBkColor()), "FFF0F0F0");
    ThemeManager::DestroyInstance();
    EXPECT_EQ(ThemeManager::PeekInstance(), nullptr);
}

struct SlotExpectation {
    int slot;
    uint32_t argb;
};

TEST_F(ThemeTest, DefaultLightGivesThePlainGreys) {
    // The alpha is part of each expected value: slot 53 is the accent at 0x4C, 76 of 255 or about
    // 30 percent, so it shows what it is laid over.
    const SlotExpectation expected[] = {
        {21, 0xFFF5F5F5},  {22, 0x339191A2},  {24, 0xFF7479FF},  {25, 0xFF666AE0},
        {31, 0xFFEBEBEB},  {32, 0xFFEBEBEB},  {53, 0x4C7479FF},  {66, 0xFFD7D7D7},
        {88, 0xFF3D3D3D},  {126, 0x807479FF}, {136, 0xFFD4D4D4}, {200, 0xFF3D3D3D},
        {473, 0xFFEBEBEB}, {549, 0xFF0CCE51}, {605, 0xCC3D3D3D}, {641, 0xFFD95F08},
    };
    for (const SlotExpectation& e : expected)
        EXPECT_EQ(Hex(theme->Color(e.slot)), Hex(e.argb)) << "slot " << e.slot;
    // Even default light blends a few slots derived from others with the accent.
    EXPECT_EQ(theme->Color(76), ThemeManager::BlendColor(0xFFFFFF, 0x7479FF, 0.12f));
    EXPECT_EQ(Hex(ThemeManager::GetWindowBkColor()), "FFEBEBEB");
}

TEST_F(ThemeTest, CustomAccentTintsEvenWithPresetZero) {
    // The colour is the same as preset 0's own accent, so only the fact that it is a custom one
    // can make the difference. The window background then turns from EBEBEB to E3E3EC, the blend
    // at 0.07 checked above.
    theme->SetCustomColor(0xFF7479FF, false, false);
    EXPECT_EQ(Hex(theme->Color(31)), "FFE3E3EC");
    EXPECT_EQ(theme->Color(32), theme->Color(31));
    EXPECT_EQ(Hex(theme->Color(136)), "FFD4D4D4");  // changes only in dark
}

TEST_F(ThemeTest, OutOfRangeChoiceFallsBackToPresetZeroLight) {
    // A valid dark choice comes first, so that the fallback has something to undo; otherwise the
    // start values would pass unnoticed. Preset 15 and mode 3 are both one past the last valid
    // value, and the call still returns 1.
    theme->ApplyTheme(3, 1, false, false);
    EXPECT_EQ(theme->ApplyTheme(15, 3, false, false), 1);
    EXPECT_EQ(theme->Slot(theme_slot::kPreset), 0u);
    EXPECT_EQ(theme->Slot(theme_slot::kMode), 0u);
    EXPECT_EQ(Hex(theme->Color(31)), "FFEBEBEB");
}

TEST_F(ThemeTest, DarkAndBackToLight) {
    theme->ApplyTheme(2, 1, false, false);
    ASSERT_TRUE(theme->IsDarkMode());
    const uint32_t accent = ThemeManager::GetPresetAccentColor(2);
    // The expected values are blended from the preset's accent here instead of being written out,
    // which ties each slot to its base colour and its share of the accent. Slot 231 takes the
    // accent's colour with an alpha of 0x33.
    const SlotExpectation dark[] = {
        {24, accent},
        {31, ThemeManager::BlendColor(0x292A2D, accent, 0.14f)},
        {88, 0xFFE8EAED},
        {99, ThemeManager::BlendColor(0xFFFFFF, accent, 0.70f)},
        {136, ThemeManager::BlendColor(0x3C4043, accent, 0.30f)},
        {211, ThemeManager::BlendColor(0xFFFFFF, accent, 0.03f)},  // keeps its tinted value
        {231, 0x33000000u | (accent & 0xFFFFFF)},
        {546, accent},
        {53, ThemeManager::BlendColor(0x3C4043, accent, 0.10f)},  // a disabled primary button, grey
    };
    for (const SlotExpectation& e : dark)
        EXPECT_EQ(Hex(theme->Color(e.slot)), Hex(e.argb)) << "slot " << e.slot;

    // Going back to light must also restore the slots that dark mode replaces, or dark values
    // would stay behind in a light theme.
    theme->ApplyTheme(0, 0, false, false);
    EXPECT_EQ(Hex(theme->Color(88)), "FF3D3D3D");
    EXPECT_EQ(Hex(theme->Color(136)), "FFD4D4D4");
    EXPECT_EQ(Hex(theme->Color(546)), "FF5B73FF");
    EXPECT_EQ(Hex(theme->Color(53)), "4C7479FF");
}

TEST_F(ThemeTest, FollowModeAsksTheDesktopAtEveryCallButThePaletteOnlyOnApply) {
    theme->ApplyTheme(0, 2, false, false);
    EXPECT_FALSE(theme->IsDarkMode());
    EXPECT_EQ(Hex(theme->Color(31)), "FFEBEBEB");
    // From here the two answers differ: IsDarkMode asks the desktop anew and says dark, while the
    // colours stay light until the theme is applied again. Code that needs both to agree has to
    // apply the theme after the desktop changes.
    desktopDark = true;
    EXPECT_TRUE(theme->IsDarkMode());
    EXPECT_EQ(Hex(theme->Color(31)), "FFEBEBEB");
    theme->ApplyTheme(0, 2, false, false);
    EXPECT_EQ(theme->Color(31), ThemeManager::BlendColor(0x292A2D, 0x7479FF, 0.14f));
}

TEST_F(ThemeTest, ChoicePersistsUnderAppearance) {
    // Each setter stores its own part of the choice: the preset, the mode, and the custom colour
    // with its switch.
    theme->SetThemePreset(4, true, false);
    theme->ApplyTheme(4, 1, true, false);
    theme->SetCustomColor(0xFF123456, true, false);
    EXPECT_EQ(Stored("Theme"), 4);
    EXPECT_EQ(Stored("Mode"), 1);
    EXPECT_EQ(Stored("CustomOn"), 1);
    // The colour is stored without its alpha and becomes opaque again when it is read back.
    EXPECT_EQ(Stored("CustomColor"), 0x123456);

    // A new instance knows only what the settings hold, so this stands for the next start of the
    // program.
    ThemeManager::DestroyInstance();
    theme = ThemeManager::GetInstance();
    theme->InitMetricsAndFonts();
    EXPECT_EQ(theme->Slot(theme_slot::kPreset), 4u);
    EXPECT_TRUE(theme->IsDarkMode());
    EXPECT_EQ(Hex(theme->Color(24)), "FF123456");

    // Resetting with the storing flag clears the switch in the settings as well as in memory, and
    // slot 31 is the plain grey of untinted light again.
    theme->ResetAppearance(true, false);
    EXPECT_EQ(Stored("CustomOn"), 0);
    EXPECT_EQ(Hex(theme->Color(31)), "FFEBEBEB");
}

TEST_F(ThemeTest, BlackCustomColourReadsBackAsNoStoredColour) {
    // Without its alpha, black is stored as 0, and 0 also stands for no colour. After reloading,
    // the custom switch is still on but the accent is preset 0's.
    theme->SetCustomColor(0xFF000000, true, false);
    EXPECT_EQ(Stored("CustomColor"), 0);
    ThemeManager::DestroyInstance();
    theme = ThemeManager::GetInstance();
    theme->InitMetricsAndFonts();
    EXPECT_EQ(theme->Slot(theme_slot::kCustomOn), 1u);
    EXPECT_EQ(Hex(theme->Color(24)), "FF7479FF");
}

TEST_F(ThemeTest, UnreadableStoredValuesReadAsZero) {
    // One value is not a number and the other lies outside the modes 0 to 2. Loading must replace
    // both by 0 instead of using them to pick colours.
    ProfileStore store;
    store.WriteProfileString("Appearance", "Theme", "seven");
    store.WriteProfileInt("Appearance", "Mode", 9);
    theme->LoadAppearanceSettings();
    EXPECT_EQ(theme->Slot(theme_slot::kPreset), 0u);
    EXPECT_EQ(theme->Slot(theme_slot::kMode), 0u);
}

TEST_F(ThemeTest, MetricsAndSizesAreDeviceIndependent) {
    EXPECT_EQ(theme->FaceName(), "Inter");
    EXPECT_EQ(theme->Metric(493), 32);
    EXPECT_EQ(theme->GetToolbarIconSize(), 32);
    EXPECT_EQ(theme->Metric(504), 162);
    EXPECT_EQ(theme->Metric(505), 82);
    EXPECT_FLOAT_EQ(theme->FontSize(490), 8.25f);
    // Scaling leaves the number as it is: the sizes are in device-independent units, which Qt
    // itself scales for the screen.
    EXPECT_EQ(ThemeManager::ScaleByDpi(10), 10);
    // Caption types 0 and 3 share metric 7, while type 1 has a height of its own.
    for (int type : {0, 3})
        EXPECT_EQ(theme->GetCaptionMetric(type), theme->Metric(7));
    EXPECT_EQ(theme->GetCaptionMetric(1), 24);
}

TEST_F(ThemeTest, ControlBrushesFollowThePalette) {
    // This is a copy, so it keeps the light colour when the brush changes with the theme.
    const QColor before = theme->GetCtlBrush(true).color();
    theme->ApplyTheme(0, 1, false, false);
    EXPECT_NE(theme->GetCtlBrush(true).color(), before);
    EXPECT_EQ(theme->GetCtlBrush(false).color().rgba(), theme->Color(107));
    EXPECT_EQ(theme->GetWindowBkBrush().color().rgba(), theme->Color(31));
}

// Records the theme-changed events it gets and the colour it painted with.
class ThemeAwareWindow : public QWidget {
public:
    int themeEvents = 0;
    uint32_t paintedWith = 0;

protected:
    bool event(QEvent* e) override {
        // The event's type comes from a function and is not a constant, so it is compared with an
        // if; a switch could not use it.
        if (e->type() == ThemeChangedEventType())
            ++themeEvents;
        // The event is passed on even when counted; without this the window would no longer be
        // shown or painted as usual.
        return QWidget::event(e);
    }
    void paintEvent(QPaintEvent*) override { paintedWith = ThemeManager::GetWindowBkColor(); }
};

TEST_F(ThemeTest, BroadcastReachesEveryTopLevelWindowAndRepaintsIt) {
    ThemeAwareWindow first;
    ThemeAwareWindow second;
    first.show();
    second.show();
    // Lets the first showing and painting happen now, so that they are not mistaken for the effect
    // of the broadcast.
    QCoreApplication::processEvents();
    theme->ApplyTheme(0, 1, false, false);  // no broadcast
    QCoreApplication::processEvents();
    EXPECT_EQ(first.themeEvents, 0);

    theme->SetThemePreset(3, false, true);
    // No events are processed between the call and this check, so the window must have been
    // painted inside the call. The counts are read only after processEvents, which leaves room for
    // events that are posted and not sent.
    EXPECT_EQ(first.paintedWith, ThemeManager::GetWindowBkColor());  // repainted at once
    QCoreApplication::processEvents();
    EXPECT_EQ(first.themeEvents, 1);
    EXPECT_EQ(second.themeEvents, 1);
}

// The mean grey level (0 black .. 255 white) of what the widget shows.
int MeanGrey(QWidget& widget) {
    // Most of the widgets measured are never shown, so their style and a fitting size have to be
    // brought about here before the grab.
    widget.ensurePolished();
    widget.adjustSize();
    const QImage image = widget.grab().toImage();
    // An empty picture gives -1, which neither the light nor the dark check accepts, and it keeps
    // the division below from dividing by zero.
    if (image.isNull())
        return -1;
    // At up to 255 a pixel, a 32-bit sum would overflow from about 8.4 million pixels on; the
    // product of the sides is widened for the same reason.
    long long sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            sum += qGray(image.pixel(x, y));
    return static_cast<int>(sum / (static_cast<long long>(image.width()) * image.height()));
}

// The windows Qt draws itself, as the program has them: a main window with a menu bar and an
// empty area, a tab bar, an open menu, a dialog and a message box.
struct QtDrawnWindows {
    // The raw pointers have owners: the main window takes its central label, and the layout hands
    // its label to the dialog. The windows themselves are members without a parent, so they go
    // with this object.
    QtDrawnWindows() {
        QMenu* file = window.menuBar()->addMenu("&File");
        file->addAction("Open...");
        file->addAction("Save As...");
        window.setCentralWidget(new QLabel);
        window.resize(400, 300);
        tabs.addTab("first.pdf");
        tabs.addTab("second.pdf");
        menu.addAction("Open...");
        menu.addSeparator();
        menu.addAction("Close");
        auto* layout = new QVBoxLayout(&dialog);
        layout->addWidget(new QLabel("The file cannot be opened."));
        message.setText("The file does not exist.");
        window.show();
    }

    // Measures every window even after one has failed, so that a single run names all those that
    // did not follow the theme. The text in what is used only in the message.
    void ExpectAll(const std::function<bool(int)>& grey, const char* what) {
        const struct {
            const char* name;
            QWidget* widget;
        } shown[] = {{"main window", &window}, {"menu bar", window.menuBar()}, {"tab bar", &tabs}, {"menu", &menu},
                     {"dialog", &dialog},      {"message box", &message}};
        for (const auto& s : shown) {
            const int level = MeanGrey(*s.widget);
            EXPECT_TRUE(grey(level)) << s.name << " is not " << what << ": mean grey " << level;
        }
    }

    QMainWindow window;
    QTabBar tabs;
    QMenu menu;
    QDialog dialog;
    QMessageBox message;
};

TEST_F(ThemeTest, WholeApplicationFollowsDarkAndBackToLight) {
    // The windows are made once, before any switch, so the test proves that open windows follow
    // the theme and not just new ones.
    QtDrawnWindows windows;
    // The two limits leave a gap from 110 to 170, so a window that is half repainted can fail both
    // checks.
    const auto isLight = [](int grey) { return grey > 170; };
    const auto isDark = [](int grey) { return grey >= 0 && grey < 110; };
    windows.ExpectAll(isLight, "light");

    theme->ApplyTheme(0, ThemeManager::kDarkMode, false, true);
    // The palette's roles must carry the theme's own slots, since this is where the widgets drawn
    // by Qt get their colours.
    EXPECT_EQ(QApplication::palette().color(QPalette::Window).rgba(), theme->Color(theme_slot::kWindowBackground));
    EXPECT_EQ(QApplication::palette().color(QPalette::Base).rgba(), theme->Color(theme_slot::kControlBackground));
    EXPECT_EQ(QApplication::palette().color(QPalette::Highlight).rgba(), theme->Color(theme_slot::kAccent));
    windows.ExpectAll(isDark, "dark");

    theme->ApplyTheme(0, ThemeManager::kLightMode, false, true);
    EXPECT_EQ(Hex(QApplication::palette().color(QPalette::Window).rgba()), "FFEBEBEB");
    windows.ExpectAll(isLight, "light");
}

TEST_F(ThemeTest, AboutBoxPaintsInTheThemesColours) {
    for (int mode : {ThemeManager::kDarkMode, ThemeManager::kLightMode}) {
        theme->ApplyTheme(0, mode, false, false);
        // A new dialog is made in each mode, after the theme is applied, because no broadcast is
        // sent that could repaint an older one.
        AboutDialog about(nullptr);
        const QImage shot = about.grab().toImage();
        // Below the accent band and beside the centred texts: the dialog's body.
        EXPECT_EQ(Hex(shot.pixel(10, shot.height() - 10)), Hex(theme->Color(theme_slot::kWindowBackground)))
            << "mode " << mode;
        // The accent band carries the program's logo on its plate, not just the accent.
        EXPECT_EQ(Hex(shot.pixel(10, 50)), Hex(theme->Color(theme_slot::kAccent))) << "mode " << mode;
        // At 29 pixels left of the middle the band shows the plate's plain white; at 14 the logo
        // covers the plate, so the pixel must differ from white.
        EXPECT_EQ(Hex(shot.pixel(shot.width() / 2 - 29, 50)), "FFFFFFFF") << "mode " << mode;
        EXPECT_NE(Hex(shot.pixel(shot.width() / 2 - 14, 50)), "FFFFFFFF") << "mode " << mode;
    }
}

TEST_F(ThemeTest, PaletteTextStaysReadableOnItsBackground) {
    for (int mode : {ThemeManager::kLightMode, ThemeManager::kDarkMode}) {
        theme->ApplyTheme(4, mode, false, false);
        const QPalette palette = QApplication::palette();
        const struct {
            QPalette::ColorRole text, background;
        } pairs[] = {{QPalette::WindowText, QPalette::Window},
                     {QPalette::Text, QPalette::Base},
                     {QPalette::ButtonText, QPalette::Button},
                     {QPalette::HighlightedText, QPalette::Highlight},
                     {QPalette::ToolTipText, QPalette::ToolTipBase}};
        // The grey levels must lie more than 90 of 255 apart, whichever of the two is lighter.
        // This is a coarse check of the palette's roles; the contrast ratio of single slots is
        // measured in the next test.
        for (const auto& pair : pairs)
            EXPECT_GT(std::abs(qGray(palette.color(pair.text).rgb()) - qGray(palette.color(pair.background).rgb())), 90)
                << "mode " << mode << " role " << pair.text;
    }
}

// WCAG AA for text (4.5:1) in the dark palette, for every preset accent, on the fills the
// lists and question boxes draw their text on: the chosen row of a drop-down list (the OCR
// language list) was white on a light accent.
TEST_F(ThemeTest, DarkTextMeetsTheContrastOfAccessibleTextOnEveryAccent) {
    // Relative luminance as WCAG defines it: each sRGB channel is made linear, then weighted by
    // how bright the eye sees it. The mask keeps one channel at a time and the alpha is left out,
    // so both colours count as opaque.
    const auto luminance = [](uint32_t argb) {
        const auto channel = [](uint32_t v) {
            const double s = (v & 0xFFu) / 255.0;
            return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(argb >> 16) + 0.7152 * channel(argb >> 8) + 0.0722 * channel(argb);
    };
    // The lighter colour goes on top of the fraction, so the order of the arguments does not
    // matter. White on black gives 1.05 / 0.05 = 21, and equal colours give 1.
    const auto ratio = [&luminance](uint32_t a, uint32_t b) {
        const double la = luminance(a);
        const double lb = luminance(b);
        return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
    };
    // Pairs of slots, the text first and then the fill it is drawn on.
    const std::pair<int, int> textOnFill[] = {
        {80, 77},   // a drop-down list's chosen row
        {79, 76},   // its row under the pointer
        {78, 75},   // its other rows
        {207, 31},  // a question box's message
        {199, 32},  // its caption
    };
    // All presets are tried because the fills are blended from the accent, and a light accent can
    // bring a fill too close to its text.
    for (int preset = 0; preset <= 14; ++preset) {
        theme->ApplyTheme(preset, ThemeManager::kDarkMode, false, false);
        for (const auto& [text, fill] : textOnFill)
            EXPECT_GE(ratio(theme->Color(text), theme->Color(fill)), 4.5)
                << "preset " << preset << " text slot " << text << " on " << fill << std::hex << " "
                << theme->Color(text) << " on " << theme->Color(fill);
    }
}

}  // namespace
