// Typed reads and writes of the declared settings (SettingsTable.h) over one settings store.
// Every read answers a value inside the setting's range: a missing or unreadable value reads
// as the default, a number outside the range is brought to its nearer end (a choice outside
// its range reads as the default). Writes keep the same range, so what is written reads back
// unchanged.
//
// Like the store, a Settings object is short-lived and belongs to the thread that made it.
#pragma once

#include <QString>

#include "base/settings/ProfileStore.h"
#include "base/settings/SettingKinds.h"

// The value brought into the setting's range; for a choice outside its range or a decimal
// number that is not finite, the default.
int ClampSetting(const IntSetting& setting, int value);
int ClampSetting(const ChoiceSetting& setting, int value);
double ClampSetting(const RealSetting& setting, double value);

class Settings {
public:
    // The section number replaces "%1" in the settings' section names.
    int Read(const IntSetting& setting, int sectionNumber = 0);
    int Read(const ChoiceSetting& setting, int sectionNumber = 0);
    double Read(const RealSetting& setting, int sectionNumber = 0);
    QString Read(const TextSetting& setting, int sectionNumber = 0);

    // False when the store could not write. A text whose length lies outside the range is
    // not written.
    bool Write(const IntSetting& setting, int value, int sectionNumber = 0);
    bool Write(const ChoiceSetting& setting, int value, int sectionNumber = 0);
    bool Write(const RealSetting& setting, double value, int sectionNumber = 0);
    bool Write(const TextSetting& setting, const QString& value, int sectionNumber = 0);

    // The store itself, for what is not a single setting (counting and removing sections).
    ProfileStore& Store() { return store_; }

private:
    ProfileStore store_;
};
