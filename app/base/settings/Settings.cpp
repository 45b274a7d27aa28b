/*
 * Maps declared settings onto the text and number calls of ProfileStore. Each Read and Write
 * builds the section and value name from the declaration, and the overload chosen by the setting's
 * type decides how a value out of range is treated. Numbers pass through ClampSetting in both
 * directions; texts are checked by length and never shortened.
 */
#include "base/settings/Settings.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kRealDecimals = 6;

QString SectionOf(const char16_t* section, int number) {
    const QString name = QString::fromUtf16(section);
    // Only names with the marker go through arg(), which prints a warning when there is nothing to
    // replace.
    return name.contains(QStringLiteral("%1")) ? name.arg(number) : name;
}

QString KeyOf(const char16_t* key) { return QString::fromUtf16(key); }

bool LengthFits(const TextSetting& setting, const QString& text) {
    // size() counts UTF-16 units, so a character outside the basic plane counts as two.
    return text.size() >= setting.minimumLength && text.size() <= setting.maximumLength;
}

}  // namespace

// With a range of 1 to 120, 500 becomes 120 and 0 becomes 1. std::clamp requires minimum not to
// exceed maximum.
int ClampSetting(const IntSetting& setting, int value) { return std::clamp(value, setting.minimum, setting.maximum); }

int ClampSetting(const ChoiceSetting& setting, int value) {
    // With a range of 0 to 14 and default 0, 20 becomes 0, not 14.
    return value >= setting.minimum && value <= setting.maximum ? value : setting.defaultValue;
}

double ClampSetting(const RealSetting& setting, double value) {
    // NaN would pass through std::clamp unchanged, since its comparisons are all false.
    if (!std::isfinite(value))
        return setting.defaultValue;
    return std::clamp(value, setting.minimum, setting.maximum);
}

int Settings::Read(const IntSetting& setting, int sectionNumber) {
    const int value =
        store_.GetProfileInt(SectionOf(setting.section, sectionNumber), KeyOf(setting.key), setting.defaultValue);
    return ClampSetting(setting, value);
}

int Settings::Read(const ChoiceSetting& setting, int sectionNumber) {
    const int value =
        store_.GetProfileInt(SectionOf(setting.section, sectionNumber), KeyOf(setting.key), setting.defaultValue);
    return ClampSetting(setting, value);
}

double Settings::Read(const RealSetting& setting, int sectionNumber) {
    // No default is passed: a missing value comes back empty, fails the conversion below and so
    // gives the default.
    const QString text = store_.GetProfileString(SectionOf(setting.section, sectionNumber), KeyOf(setting.key));
    bool isNumber = false;
    const double value = text.trimmed().toDouble(&isNumber);
    return isNumber ? ClampSetting(setting, value) : setting.defaultValue;
}

QString Settings::Read(const TextSetting& setting, int sectionNumber) {
    const QString fallback = QString::fromUtf16(setting.defaultValue);
    const QString text =
        store_.GetProfileString(SectionOf(setting.section, sectionNumber), KeyOf(setting.key), fallback);
    return LengthFits(setting, text) ? text : fallback;
}

bool Settings::Write(const IntSetting& setting, int value, int sectionNumber) {
    return store_.WriteProfileInt(SectionOf(setting.section, sectionNumber), KeyOf(setting.key),
                                  ClampSetting(setting, value));
}

bool Settings::Write(const ChoiceSetting& setting, int value, int sectionNumber) {
    return store_.WriteProfileInt(SectionOf(setting.section, sectionNumber), KeyOf(setting.key),
                                  ClampSetting(setting, value));
}

bool Settings::Write(const RealSetting& setting, double value, int sectionNumber) {
    return store_.WriteProfileString(SectionOf(setting.section, sectionNumber), KeyOf(setting.key),
                                     QString::number(ClampSetting(setting, value), 'f', kRealDecimals));
}

bool Settings::Write(const TextSetting& setting, const QString& value, int sectionNumber) {
    if (!LengthFits(setting, value))
        return false;
    // The store takes a null text as a deletion, so a null value is swapped for one that is empty
    // but not null.
    return store_.WriteProfileString(SectionOf(setting.section, sectionNumber), KeyOf(setting.key),
                                     value.isNull() ? QStringLiteral("") : value);
}
