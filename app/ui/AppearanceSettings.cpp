#include "ui/AppearanceSettings.h"

#include <QSettings>

namespace {

// The program's settings file (~/.config/Pelcaro/Pelcaro.conf), group "Appearance".
class AppearanceGroup {
public:
    AppearanceGroup() : settings_(QSettings::IniFormat, QSettings::UserScope, "Pelcaro", "Pelcaro") {
        settings_.beginGroup("Appearance");
    }
    QSettings& operator*() { return settings_; }
    QSettings* operator->() { return &settings_; }

private:
    QSettings settings_;
};

uint32_t ReadDword(QSettings& settings, const char* key) {
    bool ok = false;
    const uint value = settings.value(key).toUInt(&ok);
    return ok ? value : 0;
}

}  // namespace

AppearanceChoice ReadAppearanceSettings() {
    AppearanceGroup group;
    AppearanceChoice choice;
    choice.theme = static_cast<int>(ReadDword(*group, "Theme"));
    choice.mode = static_cast<int>(ReadDword(*group, "Mode"));
    choice.customOn = static_cast<int>(ReadDword(*group, "CustomOn"));
    choice.customColor = ReadDword(*group, "CustomColor");
    return choice;
}

void WriteAppearanceSettings(const AppearanceChoice& choice) {
    AppearanceGroup group;
    group->setValue("Theme", choice.theme);
    group->setValue("Mode", choice.mode);
    group->setValue("CustomOn", choice.customOn);
    group->setValue("CustomColor", choice.customColor);
}
