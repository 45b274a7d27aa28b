/*
 * Keeps the view states in a vector and copies them to and from numbered history sections in the
 * settings. An entry at index 0 is stored under number 1, so list order and stored order are the
 * same. Update and Find work in memory alone; a change reaches the settings when Save runs, and
 * Load discards whatever has not been saved. CountStartup shares no state with the list and only
 * goes through the same settings table.
 */
#include "base/settings/ViewHistory.h"

#include <algorithm>

#include "base/settings/Settings.h"
#include "base/settings/SettingsTable.h"

namespace {

const QString kHistory = QStringLiteral("History");

}  // namespace

// The list is not trimmed here, so in memory it may grow past kStoredEntries; Save does the
// cutting.
void ViewHistory::Update(const ViewHistoryEntry& entry) {
    const auto same = std::find_if(entries_.begin(), entries_.end(),
                                   [&entry](const ViewHistoryEntry& e) { return e.filePath == entry.filePath; });
    // Dropping the old entry before inserting moves a reopened file to the front instead of
    // listing it twice.
    if (same != entries_.end())
        entries_.erase(same);
    entries_.insert(entries_.begin(), entry);
}

const ViewHistoryEntry* ViewHistory::Find(const QString& filePath) const {
    const auto found = std::find_if(entries_.begin(), entries_.end(),
                                    [&filePath](const ViewHistoryEntry& e) { return e.filePath == filePath; });
    // The pointer leads into the vector, so it holds only until the next Update or Load.
    return found == entries_.end() ? nullptr : &*found;
}

void ViewHistory::Load() {
    entries_.clear();
    Settings settings;
    const int count = std::min(settings.Store().GetSubkeyCount(kHistory), kStoredEntries);
    for (int number = 1; number <= count; ++number) {
        ViewHistoryEntry entry;
        entry.filePath = settings.Read(setting::kHistoryFilePath, number);
        // Without a path the entry could not be found again. Later ones move up: if number 2 is
        // empty, number 3 lands at index 1 and the next Save writes it as number 2.
        if (entry.filePath.isEmpty())
            continue;
        entry.page = settings.Read(setting::kHistoryPage, number);
        entry.showMode = settings.Read(setting::kHistoryShowMode, number);
        entry.facing = settings.Read(setting::kHistoryFacing, number);
        entry.posX = static_cast<float>(settings.Read(setting::kHistoryPosX, number));
        entry.posY = static_cast<float>(settings.Read(setting::kHistoryPosY, number));
        entry.scale = static_cast<float>(settings.Read(setting::kHistoryScale, number));
        entries_.push_back(entry);
    }
}

void ViewHistory::Save() const {
    Settings settings;
    // The history is written whole, in one rewrite of the settings file.
    settings.Store().BeginBatch();
    // Old sections go first; otherwise saving 3 entries over 5 would leave numbers 4 and 5 for
    // Load to count.
    settings.Store().DeleteProfileSection(kHistory);
    const int count = std::min(Count(), kStoredEntries);
    for (int index = 0; index < count; ++index) {
        const ViewHistoryEntry& entry = entries_[static_cast<size_t>(index)];
        const int number = index + 1;
        settings.Write(setting::kHistoryFilePath, entry.filePath, number);
        settings.Write(setting::kHistoryPage, entry.page, number);
        settings.Write(setting::kHistoryShowMode, entry.showMode, number);
        settings.Write(setting::kHistoryFacing, entry.facing, number);
        settings.Write(setting::kHistoryPosX, entry.posX, number);
        settings.Write(setting::kHistoryPosY, entry.posY, number);
        settings.Write(setting::kHistoryScale, entry.scale, number);
    }
    settings.Store().EndBatch();
}

void CountStartup() {
    Settings settings;
    const int times = settings.Read(setting::kStartupTimes);
    // At the table's maximum the counter stays put, so the stored value never leaves its range.
    if (times < setting::kStartupTimes.maximum)
        settings.Write(setting::kStartupTimes, times + 1);
}
