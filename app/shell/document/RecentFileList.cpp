#include "shell/document/RecentFileList.h"

#include <algorithm>

#include "shell/settings/Settings.h"
#include "shell/settings/SettingsTable.h"

namespace RecentFileList {
namespace {

const QString kSection = QStringLiteral("RecentFiles");

// The number of the entry's section: 1 for the newest.
int EntryNumber(size_t index) { return static_cast<int>(index) + 1; }

void Write(const std::vector<Entry>& entries);

}  // namespace

std::vector<Entry> Read() {
    Settings settings;
    std::vector<Entry> entries(static_cast<size_t>(settings.Store().GetSubkeyCount(kSection)));
    for (size_t i = 0; i < entries.size(); ++i) {
        entries[i].file = settings.Read(setting::kRecentFilePath, EntryNumber(i));
        entries[i].stick = settings.Read(setting::kRecentFileStick, EntryNumber(i));
    }
    return entries;
}

namespace {

void Write(const std::vector<Entry>& entries) {
    Settings settings;
    for (size_t i = 0; i < entries.size(); ++i) {
        settings.Write(setting::kRecentFilePath, entries[i].file, EntryNumber(i));
        settings.Write(setting::kRecentFileStick, entries[i].stick, EntryNumber(i));
    }
}

}  // namespace

void Add(const QString& path, int stick) {
    std::vector<Entry> entries = Read();
    auto listed = std::find_if(entries.begin(), entries.end(), [&path](const Entry& e) { return e.file == path; });
    if (listed == entries.end()) {
        entries.push_back({path, stick});
        listed = std::prev(entries.end());
    }
    // The entry climbs to the top; every entry above it moves down by one.
    std::rotate(entries.begin(), listed, std::next(listed));
    Write(entries);
}

void RemoveAt(int index) {
    std::vector<Entry> entries = Read();
    if (index < 0 || index >= static_cast<int>(entries.size()))
        return;
    entries.erase(entries.begin() + index);
    // The last section would otherwise still hold the entry that moved up.
    Settings().Store().DeleteProfileSection(kSection + u'\\' + QString::number(EntryNumber(entries.size())));
    Write(entries);
}

}  // namespace RecentFileList
