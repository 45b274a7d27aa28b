#include "home/StarredFileList.h"

#include <functional>

#include "base/settings/Settings.h"
#include "base/settings/SettingsTable.h"

namespace {

const QString kSection = QStringLiteral("StarFile");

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

void SwapWithPrevious(int index) {
    const StarredFileList::Entry lower = StarredFileList::GetEntry(index);
    const StarredFileList::Entry upper = StarredFileList::GetEntry(index - 1);
    StarredFileList::SetEntry(index - 1, lower);
    StarredFileList::SetEntry(index, upper);
}

}  // namespace

int StarredFileList::GetCount() { return Settings().Store().GetSubkeyCount(kSection); }

StarredFileList::Entry StarredFileList::GetEntry(int index) {
    Settings settings;
    const int number = index + 1;
    return {settings.Read(setting::kStarFilePath, number), settings.Read(setting::kStarFileKey, number),
            settings.Read(setting::kStarFileDate, number), settings.Read(setting::kStarFileSize, number)};
}

void StarredFileList::SetEntry(int index, const Entry& entry) {
    Settings settings;
    const int number = index + 1;
    settings.Write(setting::kStarFilePath, entry.file, number);
    WriteOptional(settings, setting::kStarFileKey, entry.key, number);
    WriteOptional(settings, setting::kStarFileDate, entry.date, number);
    WriteOptional(settings, setting::kStarFileSize, entry.size, number);
}

void StarredFileList::Add(const Entry& entry) {
    const int count = GetCount();
    SetEntry(count, entry);
    MoveToTop(count);
}

void StarredFileList::MoveToTop(int index) {
    if (index >= GetCount())
        return;
    for (int j = index; j >= 1; --j)
        SwapWithPrevious(j);
}

void StarredFileList::RemoveAt(int index) {
    const int count = GetCount();
    if (index < 0 || index >= count)
        return;
    for (int j = index + 1; j < count; ++j)
        SetEntry(j - 1, GetEntry(j));
    Settings().Store().DeleteProfileSection(kSection + u'\\' + QString::number(count));
}

void StarredFileList::RemoveByFile(const QString& file) {
    RemoveAt(FindFirst([&](const Entry& e) { return e.key.isEmpty() && e.file == file; }));
}

void StarredFileList::RemoveByKey(const QString& key) {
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
    const int count = GetCount();
    for (int i = 0; i < count; ++i) {
        Entry entry = GetEntry(i);
        if (entry.file != oldFile)
            continue;
        entry.file = newFile;
        SetEntry(i, entry);
    }
}

void StarredFileList::Clear() { Settings().Store().DeleteProfileSection(kSection); }
