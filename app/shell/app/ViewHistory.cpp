/*
 * Keeps a list of viewing positions in memory, the latest first, and copies it to and from
 * numbered sections of the profile store. Update and Find work on the list alone; nothing reaches
 * the store until Save, and Load replaces whatever the list held. The list in memory may grow past
 * kStoredEntries, but Load and Save both stop at that number. CountStartup stands apart and shares
 * just the store.
 */
#include "shell/app/ViewHistory.h"

#include <algorithm>

#include "shell/settings/CProfileStore.h"

namespace {

const QString kHistory = QStringLiteral("History");

QString EntrySection(int number) { return kHistory + u'\\' + QString::number(number); }

// Written with six decimals whatever the user's locale; text that is no number reads as 0.
QString NumberText(float value) { return QString::number(value, 'f', 6); }

// toFloat reads with the C locale, which fits the decimal point that NumberText writes.
float NumberOf(const QString& text) { return text.trimmed().toFloat(); }

}  // namespace

// Paths are compared exactly, so letter case counts. The old entry is removed before the new one
// goes to the front, which keeps the path from being listed twice.
void ViewHistory::Update(const ViewHistoryEntry& entry) {
    const auto same = std::find_if(entries_.begin(), entries_.end(),
                                   [&entry](const ViewHistoryEntry& e) { return e.filePath == entry.filePath; });
    if (same != entries_.end())
        entries_.erase(same);
    entries_.insert(entries_.begin(), entry);
}

// The result points into entries_, so use it before the next Update or Load.
const ViewHistoryEntry* ViewHistory::Find(const QString& filePath) const {
    const auto found = std::find_if(entries_.begin(), entries_.end(),
                                    [&filePath](const ViewHistoryEntry& e) { return e.filePath == filePath; });
    return found == entries_.end() ? nullptr : &*found;
}

void ViewHistory::Load() {
    entries_.clear();
    CProfileStore store;
    const int count = std::min(store.GetSubkeyCount(kHistory), kStoredEntries);
    for (int number = 1; number <= count; ++number) {
        const QString section = EntrySection(number);
        ViewHistoryEntry entry;
        entry.filePath = store.GetProfileString(section, QStringLiteral("FilePath"));
        // An entry without a path could not be looked up by its file, so it is left out; later
        // numbers are still read.
        if (entry.filePath.isEmpty())
            continue;
        entry.page = store.GetProfileInt(section, QStringLiteral("Page"), -1);
        entry.showMode = store.GetProfileInt(section, QStringLiteral("ShowMode"), 0);
        entry.facing = store.GetProfileInt(section, QStringLiteral("Facing"), 1);
        entry.posX = NumberOf(store.GetProfileString(section, QStringLiteral("PosX"), QStringLiteral("0")));
        entry.posY = NumberOf(store.GetProfileString(section, QStringLiteral("PosY"), QStringLiteral("0")));
        entry.scale = NumberOf(store.GetProfileString(section, QStringLiteral("Scale"), QStringLiteral("100")));
        entries_.push_back(entry);
    }
}

void ViewHistory::Save() const {
    CProfileStore store;
    // The loop below writes sections 1 to count only, so the old section goes first to keep higher
    // numbers of a longer list from staying behind.
    store.DeleteProfileSection(kHistory);
    const int count = std::min(Count(), kStoredEntries);
    for (int index = 0; index < count; ++index) {
        const ViewHistoryEntry& entry = entries_[static_cast<size_t>(index)];
        const QString section = EntrySection(index + 1);
        store.WriteProfileString(section, QStringLiteral("FilePath"), entry.filePath);
        store.WriteProfileInt(section, QStringLiteral("Page"), entry.page);
        store.WriteProfileInt(section, QStringLiteral("ShowMode"), entry.showMode);
        store.WriteProfileInt(section, QStringLiteral("Facing"), entry.facing);
        store.WriteProfileString(section, QStringLiteral("PosX"), NumberText(entry.posX));
        store.WriteProfileString(section, QStringLiteral("PosY"), NumberText(entry.posY));
        store.WriteProfileString(section, QStringLiteral("Scale"), NumberText(entry.scale));
    }
}

void CountStartup() {
    const QString section = QStringLiteral("Startup\\Record");
    const QString value = QStringLiteral("StartupTimes");
    CProfileStore store;
    // A missing counter reads as 0, so the first start writes 1.
    store.WriteProfileInt(section, value, store.GetProfileInt(section, value, 0) + 1);
}
