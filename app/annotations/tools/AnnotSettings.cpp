/*
 * Keeps one table of annotation style defaults for the whole process and moves it to and from the
 * settings. The first access through GetInstance, Entry or Save builds the table by calling Load,
 * which combines stored values with defaults that depend on the type or on the user's account.
 * Callers change entries in place through the references they get; a change lasts beyond the
 * process only once Save has written that index.
 */
#include "annotations/tools/AnnotSettings.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "annotations/tools/AccountName.h"
#include "base/settings/Settings.h"
#include "base/settings/SettingsTable.h"

namespace {

// Red is the low byte: 0x3636EF is red EF, green 36, blue 36.
constexpr int kRed = 0x0000FF;
constexpr int kGreen = 0x008000;
constexpr int kCrimson = 0x3636EF;
constexpr int kPurple = 0x800080;
constexpr int kYellow = 0x36EEFF;
// Types 0 to 3 (unknown, note, link, typewriter) start translucent.
constexpr int kLastTranslucentType = 3;
constexpr int kTranslucentPercent = 80;
constexpr int kPercentPerTenth = 10;

// An empty pointer means not loaded yet, which is how FreeInstance makes the next access load
// again.
std::unique_ptr<std::array<AnnotStyleDefaults, AnnotSettings::kEntryCount>>& Store() {
    static std::unique_ptr<std::array<AnnotStyleDefaults, AnnotSettings::kEntryCount>> entries;
    return entries;
}

QString SectionOf(int index) { return QString::fromUtf16(setting::kAnnotDefaultsSection).arg(index); }

// Asks with a fallback that cannot be stored; getting it back shows that the key has no value.
bool HasValue(Settings& settings, int index, const char16_t* key) {
    // No stored text is ever this one.
    const QString absent = QStringLiteral("\x01");
    return settings.Store().GetProfileString(SectionOf(index), QString::fromUtf16(key), absent) != absent;
}

// For values whose default depends on the type or the account and is therefore passed in by the
// caller.
template <typename Setting, typename Value>
Value ReadOr(Settings& settings, const Setting& row, int index, Value fallback) {
    return HasValue(settings, index, row.key) ? settings.Read(row, index) : fallback;
}

// Type 3 gives 80, type 4 gives 100.
int DefaultOpacityPercent(int type) { return type <= kLastTranslucentType ? kTranslucentPercent : 100; }

// Squares, circles and polygons start unfilled.
int DefaultFillColor(int type) { return type >= 5 && type <= 7 ? -1 : GetAnnotDefaultColor(type); }

}  // namespace

int GetAnnotDefaultColor(int type) {
    switch (type) {
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
    case 13:
    case 28: return kRed;
    case 11: return kGreen;
    case 12: return kCrimson;
    case 14:
    case 26: return kPurple;
    default: return kYellow;
    }
}

// Rounds before clamping: 0.256 gives 26, 1.5 gives 100 and -0.2 gives 0. Infinity and NaN count
// as opaque, as they have no usable integer value.
int OpacityPercent(float opacity) {
    if (!std::isfinite(opacity))
        return 100;
    return std::clamp(static_cast<int>(std::lround(opacity * 100.0f)), 0, 100);
}

std::array<AnnotStyleDefaults, AnnotSettings::kEntryCount>& AnnotSettings::GetInstance() {
    auto& entries = Store();
    if (!entries) {
        entries = std::make_unique<std::array<AnnotStyleDefaults, kEntryCount>>();
        Load(*entries);
    }
    return *entries;
}

// References obtained from GetInstance or Entry before this call dangle afterwards.
void AnnotSettings::FreeInstance() { Store().reset(); }

// A change made through the result for an unknown type alters entry 0, which all unknown types
// share.
AnnotStyleDefaults& AnnotSettings::Entry(int type) { return GetInstance()[type >= 0 && type < kEntryCount ? type : 0]; }

void AnnotSettings::Load(std::array<AnnotStyleDefaults, kEntryCount>& entries) {
    using namespace setting;
    Settings settings;
    // Looked up once, since the same name serves all entries without a stored author.
    const QString author = AccountDisplayName();
    for (int index = 0; index < kEntryCount; ++index) {
        AnnotStyleDefaults& entry = entries[index];
        entry.type = index;
        entry.borderWidth = settings.Read(kAnnotDefaultsBorderWidth, index);
        entry.borderEffect = settings.Read(kAnnotDefaultsBorderEffect, index);
        entry.lineStartStyle = settings.Read(kAnnotDefaultsLineStart, index);
        entry.lineEndStyle = settings.Read(kAnnotDefaultsLineEnd, index);
        entry.borderColor = ReadOr(settings, kAnnotDefaultsBorderColor, index, GetAnnotDefaultColor(index));
        entry.fillColor = ReadOr(settings, kAnnotDefaultsFillColor, index, DefaultFillColor(index));
        // An older profile kept tenths only; it is read until a percent is saved.
        const int fromTenths = HasValue(settings, index, kAnnotDefaultsOpacityTenths.key)
                                   ? settings.Read(kAnnotDefaultsOpacityTenths, index) * kPercentPerTenth
                                   : DefaultOpacityPercent(index);
        // A stored percent wins over tenths: tenths of 8 alone give 80, but with a percent of 85
        // also stored the entry gets 85.
        entry.opacityPercent = ReadOr(settings, kAnnotDefaultsOpacityPercent, index, fromTenths);
        entry.author = ReadOr(settings, kAnnotDefaultsAuthor, index, author);
        entry.subject = settings.Read(kAnnotDefaultsSubject, index);
    }
}

// Writes the whole entry, not just what changed. Defaults taken from the type or the account name
// are stored with it, so a later change of that name no longer reaches this entry.
bool AnnotSettings::Save(int index) {
    using namespace setting;
    if (index < 0 || index >= kEntryCount)
        return false;
    const AnnotStyleDefaults& entry = GetInstance()[index];
    Settings settings;
    bool written = settings.Write(kAnnotDefaultsType, entry.type, index);
    // The &= does not short-circuit, so the remaining values are still written after one fails;
    // false can therefore mean a partly saved entry.
    written &= settings.Write(kAnnotDefaultsBorderWidth, entry.borderWidth, index);
    written &= settings.Write(kAnnotDefaultsBorderEffect, entry.borderEffect, index);
    written &= settings.Write(kAnnotDefaultsLineStart, entry.lineStartStyle, index);
    written &= settings.Write(kAnnotDefaultsLineEnd, entry.lineEndStyle, index);
    written &= settings.Write(kAnnotDefaultsBorderColor, entry.borderColor, index);
    written &= settings.Write(kAnnotDefaultsFillColor, entry.fillColor, index);
    written &= settings.Write(kAnnotDefaultsOpacityPercent, entry.opacityPercent, index);
    written &= settings.Write(kAnnotDefaultsAuthor, entry.author, index);
    written &= settings.Write(kAnnotDefaultsSubject, entry.subject, index);
    return written;
}
