#include "shell/document/RecentFileList.h"

#include <algorithm>

#include "shell/settings/CProfileStore.h"

namespace RecentFileList {
namespace {

const QString kSection = QStringLiteral("RecentFiles");

QString EntrySection(size_t position) { return kSection + u'\\' + QString::number(position + 1); }

}  // namespace

std::vector<Entry> Read() {
    CProfileStore store;
    std::vector<Entry> entries(static_cast<size_t>(store.GetSubkeyCount(kSection)));
    for (size_t i = 0; i < entries.size(); ++i) {
        entries[i].file = store.GetProfileString(EntrySection(i), QStringLiteral("File"));
        entries[i].stick = store.GetProfileInt(EntrySection(i), QStringLiteral("Stick"), 0);
    }
    return entries;
}

void Add(const QString& path, int stick) {
    std::vector<Entry> entries = Read();
    auto listed = std::find_if(entries.begin(), entries.end(), [&path](const Entry& e) { return e.file == path; });
    if (listed == entries.end()) {
        entries.push_back({path, stick});
        listed = std::prev(entries.end());
    }
    // The entry climbs to the top; every entry above it moves down by one.
    std::rotate(entries.begin(), listed, std::next(listed));
    CProfileStore store;
    for (size_t i = 0; i < entries.size(); ++i) {
        store.WriteProfileString(EntrySection(i), QStringLiteral("File"), entries[i].file);
        store.WriteProfileInt(EntrySection(i), QStringLiteral("Stick"), entries[i].stick);
    }
}

}  // namespace RecentFileList
