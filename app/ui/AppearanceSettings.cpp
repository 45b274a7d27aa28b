#include "ui/AppearanceSettings.h"

#include "shell/settings/CProfileStore.h"

namespace {

const QString kSection = QStringLiteral("Appearance");

}  // namespace

AppearanceChoice ReadAppearanceSettings() {
    CProfileStore store;
    AppearanceChoice choice;
    choice.theme = store.GetProfileInt(kSection, "Theme", 0);
    choice.mode = store.GetProfileInt(kSection, "Mode", 0);
    choice.customOn = store.GetProfileInt(kSection, "CustomOn", 0);
    choice.customColor = static_cast<uint32_t>(store.GetProfileInt(kSection, "CustomColor", 0)) & 0xFFFFFFu;
    return choice;
}

void WriteAppearanceSettings(const AppearanceChoice& choice) {
    CProfileStore store;
    store.WriteProfileInt(kSection, "Theme", choice.theme);
    store.WriteProfileInt(kSection, "Mode", choice.mode);
    store.WriteProfileInt(kSection, "CustomOn", choice.customOn);
    store.WriteProfileInt(kSection, "CustomColor", static_cast<int>(choice.customColor & 0xFFFFFFu));
}
