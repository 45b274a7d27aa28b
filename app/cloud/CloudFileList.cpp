/*
 * Keeps an in-memory list of the user's cloud files next to a persistent record of their local
 * copies. Operations that call the service pass through Begin(), which resets the last error and
 * stops them when there is no service; entries and record change only after the service call has
 * succeeded, except that Reload() empties the entries first. The record lives in the settings, not
 * in the object, so separate lists share it. Its digests, taken at each upload, update or
 * download, later show which side has changed.
 */
#include "cloud/CloudFileList.h"

#include "cloud/CloudFileClient.h"
#include "cloud/ICloudFileService.h"
#include "base/settings/Settings.h"
#include "base/values/FileSizeText.h"
#include "base/settings/SettingsTable.h"

#include <QFileInfo>

namespace {

// The number of subkeys of this section is taken as the number of records, so the records must
// stay numbered from 1 without gaps.
constexpr char16_t kLocalCopySection[] = u"CloudFile";

// The service's id fills both id and key, so a lookup by either finds the same entry. The local
// path stays empty and the content flag 0 until a local copy is matched.
HomeFileItem ItemOf(const CloudFileInfo& info) {
    return HomeFileItem{info.id, info.name, info.md5, info.updateTime, info.id, FileSizeText(info.size), {}, 0};
}

// The 0-based index of the first local copy of the key; -1 when none.
int FindLocalCopy(Settings& settings, const QString& key) {
    const int count = settings.Store().GetSubkeyCount(QString::fromUtf16(kLocalCopySection));
    // Indexes in this code start at 0 and record numbers in the settings at 1, hence the + 1 on
    // every access: index 0 is record 1.
    for (int i = 0; i < count; ++i)
        if (settings.Read(setting::kCloudFileKey, i + 1) == key)
            return i;
    return -1;
}

// The digest of the key's local copy recorded at its last download or upload; empty when none.
QString SyncedDigest(Settings& settings, const QString& key) {
    const int index = FindLocalCopy(settings, key);
    return index < 0 ? QString() : settings.Read(setting::kCloudFileSyncedMd5, index + 1);
}

}  // namespace

bool LocalFileMatchesMd5(const QString& md5, const QString& path) {
    return FileMd5Hex(path).compare(md5, Qt::CaseInsensitive) == 0;
}

// Clearing the error first makes ErrorText() and ErrorKind() describe the current operation. With
// a null service the kind therefore stays 0 although the operation fails.
bool CloudFileList::Begin() {
    errorText_.clear();
    errorKind_ = 0;
    return service_ != nullptr;
}

const HomeFileItem* CloudFileList::At(int index) const {
    return index >= 0 && index < Count() ? &entries_[static_cast<size_t>(index)] : nullptr;
}

QString CloudFileList::GetName(int index) const {
    const HomeFileItem* item = At(index);
    return item ? item->name : QString();
}

QString CloudFileList::GetUpdateTime(int index) const {
    const HomeFileItem* item = At(index);
    return item ? item->updateTime : QString();
}

QString CloudFileList::GetKey(int index) const {
    const HomeFileItem* item = At(index);
    return item ? item->key : QString();
}

QString CloudFileList::GetSizeText(int index) const {
    const HomeFileItem* item = At(index);
    return item ? item->sizeText : QString();
}

int CloudFileList::Reload() {
    // Emptied before the service is asked, so a failed load leaves no stale entries. A result of 0
    // can mean an empty cloud or a failure; ErrorKind() helps tell them apart.
    entries_.clear();
    if (!Begin())
        return 0;
    CloudFileInfoArray files;
    if (!service_->ListFiles(files, errorText_, &errorKind_))
        return 0;
    for (const CloudFileInfo& info : files)
        entries_.push_back(ItemOf(info));
    return Count();
}

// Sets key only on success. The new entry goes to the front of the list, ahead of those from the
// last Reload().
bool CloudFileList::UploadFile(const QString& localPath, const QString& fileName, QString& key,
                               IPDF_Progress* progress) {
    if (!Begin())
        return false;
    CloudFileInfo info;
    if (!service_->SaveFile(localPath, fileName, info, progress, errorText_, &errorKind_))
        return false;
    key = info.id;
    HomeFileItem item = ItemOf(info);
    item.localPath = localPath;
    entries_.insert(entries_.begin(), item);
    AddLocalCopy(localPath, info.id);
    return true;
}

// The service is not given fileName; it only renames the entry held here, and an empty one keeps
// the old name. A key that is not in the entries is no error: the upload and the local record
// still go through.
bool CloudFileList::UpdateFile(const QString& localPath, const QString& fileName, const QString& key,
                               IPDF_Progress* progress) {
    if (!Begin())
        return false;
    CloudFileInfo info;
    if (!service_->UpdateFile(localPath, key, info, progress, errorText_, &errorKind_))
        return false;
    for (HomeFileItem& item : entries_) {
        if (item.key != key)
            continue;
        item.md5 = info.md5;
        item.updateTime = info.updateTime;
        item.sizeText = FileSizeText(info.size);
        if (!fileName.isEmpty())
            item.name = fileName;
        break;
    }
    AddLocalCopy(localPath, key);
    return true;
}

bool CloudFileList::DownloadFile(const QString& localPath, const QString& key, IPDF_Progress* progress) {
    if (key.isEmpty() || !Begin())
        return false;
    if (!service_->DownloadFile(key, localPath, progress, errorText_, &errorKind_))
        return false;
    // Recorded only once the download has succeeded, because the digest is computed from the file
    // now at localPath.
    AddLocalCopy(localPath, key);
    return true;
}

// The service goes first: if it refuses, the entry and the record both stay. On success the record
// is dropped, but the local file itself is not touched.
bool CloudFileList::DeleteFile(const QString& key) {
    if (!Begin())
        return false;
    if (!service_->RemoveFile(key, errorText_, &errorKind_))
        return false;
    const auto it = std::find_if(entries_.begin(), entries_.end(), [&](const HomeFileItem& i) { return i.key == key; });
    if (it != entries_.end())
        entries_.erase(it);
    RemoveLocalCopy(key);
    return true;
}

// Needs the entries of an earlier Reload(). Each match hashes a whole local file, so the time
// grows with the size of the copies; records whose key is not listed are passed over.
void CloudFileList::MatchLocalCopies() {
    const int count = GetLocalCopyCount();
    for (int i = 0; i < count; ++i) {
        QString path;
        QString key;
        if (!GetLocalCopy(i, path, key) || path.isEmpty() || key.isEmpty())
            continue;
        for (HomeFileItem& item : entries_) {
            if (item.id != key)
                continue;
            item.localPath = path;
            item.localMatches = LocalFileMatchesMd5(item.md5, path) ? 1 : 0;
            break;
        }
    }
}

bool CloudFileList::CloudChangedSinceSync(const QString& key) {
    // Replaces all entries, even when the answer turns out to be false for want of a recorded
    // digest.
    Reload();
    Settings settings;
    const QString synced = SyncedDigest(settings, key);
    if (synced.isEmpty())
        return false;
    for (const HomeFileItem& item : entries_)
        if (item.key == key)
            return item.md5.compare(synced, Qt::CaseInsensitive) != 0;
    return false;
}

int CloudFileList::GetLocalCopyCount() {
    Settings settings;
    return settings.Store().GetSubkeyCount(QString::fromUtf16(kLocalCopySection));
}

// The index starts at 0. When it is out of range, path and key keep the values they had.
bool CloudFileList::GetLocalCopy(int index, QString& path, QString& key) {
    Settings settings;
    if (index < 0 || index >= settings.Store().GetSubkeyCount(QString::fromUtf16(kLocalCopySection)))
        return false;
    path = settings.Read(setting::kCloudFilePath, index + 1);
    key = settings.Read(setting::kCloudFileKey, index + 1);
    return true;
}

// Keeps one record per key: a known key has its record overwritten, a new one is appended. With
// two records, a new key gets index 2 and is written as record 3.
void CloudFileList::AddLocalCopy(const QString& path, const QString& key) {
    Settings settings;
    int index = FindLocalCopy(settings, key);
    if (index < 0)
        index = settings.Store().GetSubkeyCount(QString::fromUtf16(kLocalCopySection));
    // Hashed before the batch opens, so the batch spans just the three writes.
    const QString digest = FileMd5Hex(path);
    settings.Store().BeginBatch();
    settings.Write(setting::kCloudFilePath, path, index + 1);
    settings.Write(setting::kCloudFileKey, key, index + 1);
    settings.Write(setting::kCloudFileSyncedMd5, digest, index + 1);
    settings.Store().EndBatch();
}

// Closes the gap so the numbering stays unbroken. With three records and the first one removed,
// record 2 is copied to 1, record 3 to 2, and then section 3 is deleted.
void CloudFileList::RemoveLocalCopy(const QString& key) {
    Settings settings;
    const int index = FindLocalCopy(settings, key);
    if (index < 0)
        return;
    const int count = settings.Store().GetSubkeyCount(QString::fromUtf16(kLocalCopySection));
    // The entries below move up in one rewrite of the settings file.
    settings.Store().BeginBatch();
    // Ascending order matters: record j + 1 is read before the next pass overwrites it.
    for (int j = index + 1; j < count; ++j) {
        settings.Write(setting::kCloudFilePath, settings.Read(setting::kCloudFilePath, j + 1), j);
        settings.Write(setting::kCloudFileKey, settings.Read(setting::kCloudFileKey, j + 1), j);
        settings.Write(setting::kCloudFileSyncedMd5, settings.Read(setting::kCloudFileSyncedMd5, j + 1), j);
    }
    settings.Store().DeleteProfileSection(QString::fromUtf16(kLocalCopySection) + u'\\' + QString::number(count));
    settings.Store().EndBatch();
}

// Returns the path as recorded, without checking that the file still exists; callers that depend
// on it must check.
QString CloudFileList::FindLocalPath(const QString& key) {
    Settings settings;
    const int index = FindLocalCopy(settings, key);
    return index < 0 ? QString() : settings.Read(setting::kCloudFilePath, index + 1);
}

bool CloudFileList::HasLocalCopy(const QString& key) { return !FindLocalPath(key).isEmpty(); }

bool CloudFileList::LocalCopyChanged(const QString& key, const QString& cloudMd5) {
    Settings settings;
    const int index = FindLocalCopy(settings, key);
    if (index < 0)
        return false;
    const QString path = settings.Read(setting::kCloudFilePath, index + 1);
    // A copy that has been moved or deleted counts as unchanged, since there are no local bytes to
    // lose.
    if (!QFileInfo::exists(path))
        return false;
    const QString synced = SyncedDigest(settings, key);
    return FileMd5Hex(path).compare(synced.isEmpty() ? cloudMd5 : synced, Qt::CaseInsensitive) != 0;
}

// Paths are compared as exact text, so another letter case or separator style does not match. The
// empty path is refused up front.
bool CloudFileList::IsLocalCopyPath(const QString& path) {
    if (path.isEmpty())
        return false;
    Settings settings;
    const int count = settings.Store().GetSubkeyCount(QString::fromUtf16(kLocalCopySection));
    for (int i = 0; i < count; ++i)
        if (settings.Read(setting::kCloudFilePath, i + 1) == path)
            return true;
    return false;
}

void CloudFileList::ReplaceLocalCopyPath(const QString& oldPath, const QString& newPath) {
    Settings settings;
    const int count = settings.Store().GetSubkeyCount(QString::fromUtf16(kLocalCopySection));
    settings.Store().BeginBatch();
    for (int i = 0; i < count; ++i)
        if (settings.Read(setting::kCloudFilePath, i + 1) == oldPath)
            settings.Write(setting::kCloudFilePath, newPath, i + 1);
    settings.Store().EndBatch();
}
