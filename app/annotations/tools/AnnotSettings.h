// AnnotSettings: the style every new annotation of a type starts with, one entry per
// engine type code 0 to 28, as the user last chose it. Loaded from the settings once, on
// first use; the style pop-ups change an entry and save it.
#pragma once

#include <QString>

#include <array>

// One type's defaults. Colours are 0x00BBGGRR, -1 for none.
struct AnnotStyleDefaults {
    int type = 0;
    int borderWidth = 1;
    int borderEffect = 0;
    int lineStartStyle = 0;
    int lineEndStyle = 0;
    int borderColor = -1;
    int fillColor = -1;
    // 0 to 100.
    int opacityPercent = 100;
    QString author;
    QString subject;

    float Opacity() const { return static_cast<float>(opacityPercent) / 100.0f; }
};

class AnnotSettings {
public:
    static constexpr int kEntryCount = 29;

    // The entries, loaded on the first call.
    static std::array<AnnotStyleDefaults, kEntryCount>& GetInstance();
    // Forgets the entries; the next GetInstance loads them again.
    static void FreeInstance();
    // The entry of the type; entry 0 for a code outside 0 to 28.
    static AnnotStyleDefaults& Entry(int type);

    // Reads every entry from the settings, each missing value as its default.
    static void Load(std::array<AnnotStyleDefaults, kEntryCount>& entries);
    // Writes the entry of that index; false when the settings could not be written.
    static bool Save(int index);
};

// The colour new annotations of the type have until the user chooses one.
int GetAnnotDefaultColor(int type);
// The opacity in percent that stands for the value, rounded (0.85 is 85, not 80).
int OpacityPercent(float opacity);
