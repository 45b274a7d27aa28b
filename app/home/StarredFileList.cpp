/*
 * Keeps an ordered list in numbered settings subsections by copying entries from slot to slot. The
 * public methods take 0-based indexes; the helpers turn them into 1-based section numbers and work
 * on the caller's Settings object, so that several writes can share one batch. Lookups go through
 * FindFirst, whose -1 for no match ends in RemoveAt's range check and removes nothing. The numbers
 * must stay without gaps, because the subsection count is also the index of the next free slot.
 */
#include "home/StarredFileList.h"

#include <functional>

#include "base/settings/Settings.h"
#include "base/settings/SettingsTable.h"

namespace {

const QString kStarredFilesSection = QStringLiteral("StarFile");

// Deletes the value instead of storing an empty one. Slots are reused when entries move, so a
// local file moved into a cloud file's slot would otherwise keep that file's key.
void WriteOptional(Settings& settings, const TextSetting& setting, const QString& value, int number) {
    if (value.isEmpty())
        settings.Store().DeleteProfileValue(QString::fromUtf16(setting.section).arg(number),
                                            QString::fromUtf16(setting.key));
    else
        settings.Write(setting, value, number);
}

int FindFirst(const std::function<bool(const StarredFileList::Entry&)>& matches) {
    const int count = StarredFileList::GetCount();
    for (int i = 0; i < count; ++i)
        if (matches(StarredFileList::GetEntry(i)))
            return i;
    return -1;
}

int CountIn(Settings& settings) { return settings.Store().GetSubkeyCount(kStarredFilesSection); }

StarredFileList::Entry EntryIn(Settings& settings, int index) {
    const int number = index + 1;
    return {settings.Read(setting::kStarFilePath, number), settings.Read(setting::kStarFileKey, number),
            settings.Read(setting::kStarFileDate, number), settings.Read(setting::kStarFileSize, number)};
}

void WriteEntry(Settings& settings, int index, const StarredFileList::Entry& entry) {
    const int number = index + 1;
    settings.Write(setting::kStarFilePath, entry.file, number);
    WriteOptional(settings, setting::kStarFileKey, entry.key, number);
    WriteOptional(settings, setting::kStarFileDate, entry.date, number);
    WriteOptional(settings, setting::kStarFileSize, entry.size, number);
}

// Its callers make the writes one batch: moving entries rewrites the settings file once,
// not four times for each entry moved.
void MoveToTopIn(Settings& settings, int index) {
    // Swaps the entry upward one slot at a time, so those above it keep their order: with A, B, C
    // and index 2 the list becomes A, C, B and then C, A, B. Each round reads what the one before
    // wrote, so reads inside a batch must see its writes. An index of 0 or less moves nothing.
    for (int j = index; j >= 1; --j) {
        const StarredFileList::Entry lower = EntryIn(settings, j);
        const StarredFileList::Entry upper = EntryIn(settings, j - 1);
        WriteEntry(settings, j - 1, lower);
        WriteEntry(settings, j, upper);
    }
}

}  // namespace

int StarredFileList::GetCount() {
    Settings settings;
    return CountIn(settings);
}

StarredFileList::Entry StarredFileList::GetEntry(int index) {
    Settings settings;
    return EntryIn(settings, index);
}

void StarredFileList::SetEntry(int index, const Entry& entry) {
    Settings settings;
    settings.Store().BeginBatch();
    WriteEntry(settings, index, entry);
    settings.Store().EndBatch();
}

void StarredFileList::Add(const Entry& entry) {
    Settings settings;
    settings.Store().BeginBatch();
    // The count is the index one past the end: with two entries the new one goes to subsection 3
    // and is then swapped up to 1.
    const int count = CountIn(settings);
    WriteEntry(settings, count, entry);
    MoveToTopIn(settings, count);
    settings.Store().EndBatch();
}

void StarredFileList::MoveToTop(int index) {
    Settings settings;
    if (index >= CountIn(settings))
        return;
    settings.Store().BeginBatch();
    MoveToTopIn(settings, index);
    settings.Store().EndBatch();
}

void StarredFileList::RemoveAt(int index) {
    Settings settings;
    const int count = CountIn(settings);
    if (index < 0 || index >= count)
        return;
    settings.Store().BeginBatch();
    // Going upward, each entry is read before its own slot is overwritten. With four entries and
    // index 1, entries 2 and 3 move to 1 and 2, and the leftover subsection 4 is deleted.
    for (int j = index + 1; j < count; ++j)
        WriteEntry(settings, j - 1, EntryIn(settings, j));
    settings.Store().DeleteProfileSection(kStarredFilesSection + u'\\' + QString::number(count));
    settings.Store().EndBatch();
}

void StarredFileList::RemoveByFile(const QString& file) {
    RemoveAt(FindFirst([&](const Entry& e) { return e.key.isEmpty() && e.file == file; }));
}

void StarredFileList::RemoveByKey(const QString& key) {
    // An empty key would match the first local entry, since those have no key, and remove it.
    if (!key.isEmpty())
        RemoveAt(FindFirst([&](const Entry& e) { return e.key == key; }));
}

void StarredFileList::RemoveItem(const QString& path, const QString& key) {
    if (!key.isEmpty())
        RemoveByKey(key);
    else if (!path.isEmpty())
        RemoveByFile(path);
}

bool StarredFileList::ContainsFile(const QString& file) {
    return !file.isEmpty() && FindFirst([&](const Entry& e) { return e.file == file; }) >= 0;
}

bool StarredFileList::ContainsKey(const QString& key) {
    return !key.isEmpty() && FindFirst([&](const Entry& e) { return e.key == key; }) >= 0;
}

void StarredFileList::UpdateEntry(const QString& oldFile, const QString& newFile, const QString& key) {
    const int index = FindFirst([&](const Entry& e) {
        if (!e.key.isEmpty() && !key.isEmpty())
            return e.key == key;
        return e.file == oldFile;
    });
    if (index < 0)
        return;
    Entry entry = GetEntry(index);
    entry.file = newFile;
    entry.key = key;
    SetEntry(index, entry);
}

void StarredFileList::ReplaceFile(const QString& oldFile, const QString& newFile) {
    Settings settings;
    settings.Store().BeginBatch();
    const int count = CountIn(settings);
    // Goes on after a match, and entries with a key change too when their file is oldFile.
    for (int i = 0; i < count; ++i) {
        Entry entry = EntryIn(settings, i);
        if (entry.file != oldFile)
            continue;
        entry.file = newFile;
        WriteEntry(settings, i, entry);
    }
    settings.Store().EndBatch();
}

void StarredFileList::Clear() { Settings().Store().DeleteProfileSection(kStarredFilesSection); }
