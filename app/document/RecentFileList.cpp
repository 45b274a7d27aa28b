#include "document/RecentFileList.h"

#include "base/settings/Settings.h"
#include "base/settings/SettingsTable.h"

namespace {

const QString kSection = QStringLiteral("RecentFiles");

int IndexOfPath(const QString& path) {
    const int count = RecentFileList::GetCount();
    for (int i = 0; i < count; ++i)
        if (RecentFileList::GetEntry(i).file == path)
            return i;
    return -1;
}

}  // namespace

int RecentFileList::GetCount() { return Settings().Store().GetSubkeyCount(kSection); }

RecentFileList::Entry RecentFileList::GetEntry(int index) {
    Settings settings;
    return {settings.Read(setting::kRecentFilePath, index + 1), settings.Read(setting::kRecentFileStick, index + 1)};
}

void RecentFileList::SetEntry(int index, const QString& path, int stick) {
    Settings settings;
    settings.Write(setting::kRecentFilePath, path, index + 1);
    settings.Write(setting::kRecentFileStick, stick, index + 1);
}

std::vector<RecentFileList::Entry> RecentFileList::Read() {
    std::vector<Entry> entries(static_cast<size_t>(GetCount()));
    for (size_t i = 0; i < entries.size(); ++i)
        entries[i] = GetEntry(static_cast<int>(i));
    return entries;
}

void RecentFileList::Add(const QString& path, int stick) {
    const int listed = IndexOfPath(path);
    if (listed >= 0) {
        MoveToTop(listed);
        return;
    }
    const int count = GetCount();
    SetEntry(count, path, stick);
    MoveToTop(count);
}

void RecentFileList::SwapWithPrevious(int index) {
    if (index <= 0)
        return;
    const Entry lower = GetEntry(index);
    const Entry upper = GetEntry(index - 1);
    SetEntry(index - 1, lower.file, lower.stick);
    SetEntry(index, upper.file, upper.stick);
}

void RecentFileList::MoveToTop(int index) {
    for (int j = index; j >= 1; --j)
        SwapWithPrevious(j);
}

void RecentFileList::RemoveAt(int index) {
    const int count = GetCount();
    if (index < 0 || index >= count)
        return;
    for (int j = index + 1; j < count; ++j)
        SwapWithPrevious(j);
    Settings().Store().DeleteProfileSection(kSection + u'\\' + QString::number(count));
}

void RecentFileList::RemoveByPath(const QString& path) {
    const int index = IndexOfPath(path);
    if (index >= 0)
        RemoveAt(index);
}

void RecentFileList::ReplacePath(const QString& oldPath, const QString& newPath, int stick) {
    const int index = IndexOfPath(oldPath);
    if (index < 0)
        return;
    SetEntry(index, newPath, stick == -1 ? GetEntry(index).stick : stick);
}

void RecentFileList::Clear() { Settings().Store().DeleteProfileSection(kSection); }
