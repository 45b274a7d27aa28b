/*
 * Keeps the list of recent files in the settings, one numbered subkey per file with the newest at
 * the top. Callers count entries from 0 while the subkeys count from 1, and the helpers translate.
 * Entries move by swapping contents with their neighbour, so the subkeys stay numbered without
 * gaps, which the count relies on. Changes that write several values are bracketed in a batch.
 */
#include "document/RecentFileList.h"

#include "base/settings/Settings.h"
#include "base/settings/SettingsTable.h"

namespace {

const QString kRecentFilesSection = QStringLiteral("RecentFiles");

int CountIn(Settings& settings) { return settings.Store().GetSubkeyCount(kRecentFilesSection); }

RecentFileList::Entry EntryIn(Settings& settings, int index) {
    return {settings.Read(setting::kRecentFilePath, index + 1), settings.Read(setting::kRecentFileStick, index + 1)};
}

void WriteEntry(Settings& settings, int index, const QString& path, int stick) {
    settings.Write(setting::kRecentFilePath, path, index + 1);
    settings.Write(setting::kRecentFileStick, stick, index + 1);
}

// Compares the exact text, including case, and returns the first match or -1.
int IndexIn(Settings& settings, const QString& path) {
    const int count = CountIn(settings);
    for (int i = 0; i < count; ++i)
        if (EntryIn(settings, i).file == path)
            return i;
    return -1;
}

void SwapWithPreviousIn(Settings& settings, int index) {
    if (index <= 0)
        return;
    // Both entries are read before either is written, since the first write overwrites one of
    // them.
    const RecentFileList::Entry lower = EntryIn(settings, index);
    const RecentFileList::Entry upper = EntryIn(settings, index - 1);
    WriteEntry(settings, index - 1, lower.file, lower.stick);
    WriteEntry(settings, index, upper.file, upper.stick);
}

// From index 3, the list A B C D becomes D A B C; the others keep their order.
void MoveToTopIn(Settings& settings, int index) {
    for (int j = index; j >= 1; --j)
        SwapWithPreviousIn(settings, j);
}

}  // namespace

int RecentFileList::GetCount() {
    Settings settings;
    return CountIn(settings);
}

RecentFileList::Entry RecentFileList::GetEntry(int index) {
    Settings settings;
    return EntryIn(settings, index);
}

std::vector<RecentFileList::Entry> RecentFileList::Read() {
    Settings settings;
    std::vector<Entry> entries(static_cast<size_t>(CountIn(settings)));
    for (size_t i = 0; i < entries.size(); ++i)
        entries[i] = EntryIn(settings, static_cast<int>(i));
    return entries;
}

// A new path is written at the end and then moved up. A listed path just moves up and keeps its
// stored stick value.
void RecentFileList::Add(const QString& path, int stick) {
    Settings settings;
    // Moving every entry down rewrites the settings file once, not twice for each entry.
    settings.Store().BeginBatch();
    const int listed = IndexIn(settings, path);
    const int moved = listed >= 0 ? listed : CountIn(settings);
    if (listed < 0)
        WriteEntry(settings, moved, path, stick);
    MoveToTopIn(settings, moved);
    settings.Store().EndBatch();
}

void RecentFileList::RemoveAt(int index) {
    Settings settings;
    const int count = CountIn(settings);
    if (index < 0 || index >= count)
        return;
    // The batch starts after the early return, so that every begin meets its end.
    settings.Store().BeginBatch();
    // Carries the entry to the end, where its subkey can go without leaving a gap: removing index
    // 1 from A B C D gives A C D B, then subkey 4 is deleted.
    for (int j = index + 1; j < count; ++j)
        SwapWithPreviousIn(settings, j);
    settings.Store().DeleteProfileSection(kRecentFilesSection + u'\\' + QString::number(count));
    settings.Store().EndBatch();
}

void RecentFileList::RemoveByPath(const QString& path) {
    Settings settings;
    const int index = IndexIn(settings, path);
    if (index >= 0)
        RemoveAt(index);
}

void RecentFileList::ReplacePath(const QString& oldPath, const QString& newPath, int stick) {
    Settings settings;
    const int index = IndexIn(settings, oldPath);
    if (index < 0)
        return;
    settings.Store().BeginBatch();
    // A stick of -1 keeps the stored value; the entry stays at its position.
    WriteEntry(settings, index, newPath, stick == -1 ? EntryIn(settings, index).stick : stick);
    settings.Store().EndBatch();
}

void RecentFileList::Clear() { Settings().Store().DeleteProfileSection(kRecentFilesSection); }
