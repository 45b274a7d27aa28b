/*
 * Holds the theme as a table of slots and rebuilds its colours from a few choices: preset, mode
 * and custom colour. The setters, the stored settings and a change of the desktop's scheme all end
 * in ApplyTheme, which derives the palette, hands it to the application, switches the icons, and
 * saves and broadcasts on request. InitMetricsAndFonts fills in the start values and loads the
 * stored choice, so it belongs before other use.
 */
#include "ui/ThemeManager.h"

#include <QApplication>
#include <QPainter>
#include <QWidget>

#include <array>
#include <new>

#include "ui/AppearanceSettings.h"
#include "ui/ApplicationPalette.h"
#include "ui/DesktopColorScheme.h"
#include "ui/ThemeChangedEvent.h"
#include "ui/ThemeColor.h"
#include "ui/ThemePalette.h"
#include "ui/ThemeStartValues.h"

namespace {

ThemeManager* g_instance = nullptr;

struct PresetColors {
    uint32_t tint;
    uint32_t accent;
    uint32_t tone;
};

// The row number is the preset number that ApplyTheme saves, so reordering the rows would change
// the colours behind a stored choice. With fewer rows than kPresetCount the table still compiles,
// and the absent ones read as black.
constexpr std::array<PresetColors, ThemeManager::kPresetCount> kPresets{{
    {0xF5F5F5, 0x7479FF, 0xD8D8D8},
    {0xD3E3FD, 0x0B57D0, 0xC7C7C7},
    {0x91F4E7, 0x006A62, 0x74D7CB},
    {0xBBF1A9, 0x3B6930, 0xA0D490},
    {0xFFDCC7, 0x8E4E1C, 0xFFB787},
    {0xFFD9DF, 0x924759, 0xFFB1C0},
    {0xFFD7F5, 0x834A7D, 0xF6B0EA},
    {0xE3E3E3, 0x0B57D0, 0xC7C7C7},
    {0xD6E3FF, 0x3A5E98, 0xAAC7FF},
    {0xD4E6E9, 0x516164, 0xB8CACD},
    {0xFBDCCC, 0x705A4D, 0xDEC1B1},
    {0xD6E3FF, 0x525F77, 0xBAC7E3},
    {0xDAE6D3, 0x566253, 0xBECAB8},
    {0xFCE27C, 0x6F5D00, 0xDEC663},
    {0xFADBDF, 0x70585C, 0xDDBFC3},
}};

const PresetColors& Preset(int preset) {
    return kPresets[preset >= 0 && preset < ThemeManager::kPresetCount ? preset : 0];
}

constexpr uint32_t kDefaultWindowBackground = 0xFFF0F0F0;

}  // namespace

ThemeManager* ThemeManager::GetInstance() {
    if (!g_instance)
        g_instance = new (std::nothrow) ThemeManager();
    return g_instance;
}

ThemeManager* ThemeManager::PeekInstance() { return g_instance; }

void ThemeManager::DestroyInstance() {
    delete g_instance;
    g_instance = nullptr;
}

ThemeManager::ThemeManager() : desktopPrefersDark_([] { return DesktopPrefersDark(); }) {
    for (int slot = 21; slot <= 641; ++slot)
        slots_[slot] = 0xFF000000u;
    slots_[theme_slot::kCustomColor] = kDefaultCustomColor;
}

ThemeManager::~ThemeManager() = default;

void ThemeManager::InitMetricsAndFonts() {
    slots_[theme_slot::kPreset] = 0;
    slots_[theme_slot::kMode] = 0;
    faceName_ = QStringLiteral("Inter");
    FillThemeStartValues(slots_);
    LoadAppearanceSettings();
    slots_[theme_slot::kReady] = 1;
}

void ThemeManager::LoadAppearanceSettings() {
    const AppearanceChoice choice = ReadAppearanceSettings();
    // Zero means that no colour is stored; the slot keeps what it has.
    if (choice.customColor != 0)
        slots_[theme_slot::kCustomColor] = 0xFF000000u | choice.customColor;
    // Set ahead of ApplyTheme, which reads the custom colour and its switch from the slots.
    slots_[theme_slot::kCustomOn] = static_cast<uint32_t>(choice.customOn);
    ApplyTheme(choice.theme, choice.mode, false, false);
}

int ThemeManager::ApplyTheme(int preset, int mode, bool save, bool broadcast) {
    if (preset < 0 || preset >= kPresetCount)
        preset = 0;
    if (mode < kLightMode || mode > kFollowDesktopMode)
        mode = kLightMode;
    // Stored before IsDarkMode is asked, since that reads the mode from its slot.
    slots_[theme_slot::kPreset] = static_cast<uint32_t>(preset);
    slots_[theme_slot::kMode] = static_cast<uint32_t>(mode);
    // The watcher is made once and kept when the mode changes again; OnDesktopSchemeChanged
    // ignores its reports outside the follow mode.
    if (mode == kFollowDesktopMode && !desktopWatcher_ && QCoreApplication::instance())
        WatchDesktopScheme(QDBusConnection::sessionBus());

    const bool customOn = slots_[theme_slot::kCustomOn] != 0;
    const bool dark = IsDarkMode();
    // Dark mode outranks the rest. In light mode preset 0 gets the default regime, unless a custom
    // colour is on, which makes it tinted like the other presets.
    ThemeRegime regime = ThemeRegime::TintedLight;
    if (dark)
        regime = ThemeRegime::Dark;
    else if (preset == 0 && !customOn)
        regime = ThemeRegime::DefaultLight;
    const uint32_t accent = customOn ? slots_[theme_slot::kCustomColor] : (0xFF000000u | Preset(preset).accent);
    DerivePalette(slots_, accent, regime);
    ApplyApplicationPalette(ApplicationPaletteFor(slots_));

    // Icons follow the same answer as the palette, so the two never disagree.
    if (dark != (slots_[theme_slot::kIconsDark] != 0)) {
        // The same call serves both directions, so it has to run once per change; kIconsDark
        // records which way the icons stand.
        InvertAllIcons();
        slots_[theme_slot::kIconsDark] = dark ? 1 : 0;
    }
    if (save) {
        AppearanceChoice choice;
        // The corrected preset and mode are saved, and following the desktop is saved as such, not
        // as the dark or light it currently yields.
        choice.theme = preset;
        choice.mode = mode;
        choice.customOn = customOn ? 1 : 0;
        choice.customColor = slots_[theme_slot::kCustomColor] & 0xFFFFFFu;
        WriteAppearanceSettings(choice);
    }
    if (broadcast)
        Broadcast();
    return 1;
}

void ThemeManager::Broadcast() const {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // Qt takes ownership of a posted event, hence a new one for each window. It is delivered
        // later from the event loop, whereas repaint draws at once.
        QCoreApplication::postEvent(window, new QEvent(ThemeChangedEventType()));
        window->repaint();
    }
}

void ThemeManager::ResetAppearance(bool save, bool broadcast) {
    slots_[theme_slot::kCustomOn] = 0;
    slots_[theme_slot::kCustomColor] = kDefaultCustomColor;
    ApplyTheme(0, kLightMode, save, broadcast);
}

void ThemeManager::SetThemePreset(int preset, bool save, bool broadcast) {
    // Just the switch goes off; the custom colour stays in its slot.
    slots_[theme_slot::kCustomOn] = 0;
    ApplyTheme(preset, static_cast<int>(slots_[theme_slot::kMode]), save, broadcast);
}

void ThemeManager::SetCustomColor(uint32_t argb, bool save, bool broadcast) {
    // Kept with the alpha it comes with and used as the accent unchanged, so it should come in
    // opaque.
    slots_[theme_slot::kCustomColor] = argb;
    slots_[theme_slot::kCustomOn] = 1;
    ApplyTheme(static_cast<int>(slots_[theme_slot::kPreset]), static_cast<int>(slots_[theme_slot::kMode]), save,
               broadcast);
}

bool ThemeManager::IsDarkMode() const {
    switch (slots_[theme_slot::kMode]) {
    case kDarkMode: return true;
    // The reader is asked anew on each call; without one the answer is light.
    case kFollowDesktopMode: return desktopPrefersDark_ && desktopPrefersDark_();
    default: return false;
    }
}

void ThemeManager::SetDesktopSchemeReader(std::function<bool()> prefersDark) {
    desktopPrefersDark_ = std::move(prefersDark);
}

void ThemeManager::WatchDesktopScheme(const QDBusConnection& bus) {
    // The callback may hold this because the manager owns the watcher. A further call replaces the
    // former watcher.
    desktopWatcher_ = std::make_unique<DesktopColorSchemeWatcher>(bus, [this] { OnDesktopSchemeChanged(); });
}

void ThemeManager::OnDesktopSchemeChanged() {
    if (static_cast<int>(slots_[theme_slot::kMode]) == kFollowDesktopMode)
        ApplyTheme(static_cast<int>(slots_[theme_slot::kPreset]), kFollowDesktopMode, false, true);
}

uint32_t ThemeManager::GetWindowBkColor() {
    // Unlike GetAccentColor, this does not create the manager, so it also answers before the first
    // GetInstance and after DestroyInstance.
    if (!g_instance || !g_instance->IsReady())
        return kDefaultWindowBackground;
    return g_instance->Slot(theme_slot::kWindowBackground) | 0xFF000000u;
}

uint32_t ThemeManager::GetAccentColor() {
    const ThemeManager* theme = GetInstance();
    return theme ? theme->Slot(theme_slot::kAccent) : (0xFF000000u | kPresets[0].accent);
}

uint32_t ThemeManager::GetPresetAccentColor(int preset) { return 0xFF000000u | Preset(preset).accent; }
uint32_t ThemeManager::GetPresetTintColor(int preset) { return 0xFF000000u | Preset(preset).tint; }
uint32_t ThemeManager::GetPresetToneColor(int preset) { return 0xFF000000u | Preset(preset).tone; }

uint32_t ThemeManager::BlendColor(uint32_t base, uint32_t target, float t) {
    return theme_color::Blend(base, target, t);
}

uint32_t ThemeManager::Slot(int slot) const { return slot >= 0 && slot < kThemeSlotCount ? slots_[slot] : 0; }

float ThemeManager::FontSize(int slot) const { return SlotAsFloat(Slot(slot)); }

int ThemeManager::GetCaptionMetric(int type) const {
    switch (type) {
    case 1: return Metric(theme_slot::kCaptionLogoIcon);
    case 2: return Metric(theme_slot::kCaptionNewFileIcon);
    default: return Metric(theme_slot::kCaptionButtonIcon);
    }
}

QBrush ThemeManager::CtlColorBrush(QPainter* painter, bool enabled) const {
    const QBrush brush = GetCtlBrush(enabled);
    if (painter) {
        painter->setBackground(brush);
        // Text drawn with the painter leaves the pixels behind it alone; the background colour
        // shows where the caller fills with the returned brush.
        painter->setBackgroundMode(Qt::TransparentMode);
    }
    return brush;
}

QBrush ThemeManager::GetCtlBrush(bool enabled) const {
    return QBrush(theme_color::ToQColor(
        Color(enabled ? theme_slot::kControlBackground : theme_slot::kControlBackgroundDisabled)));
}

QBrush ThemeManager::GetWindowBkBrush() const {
    return QBrush(theme_color::ToQColor(Color(theme_slot::kWindowBackground)));
}
