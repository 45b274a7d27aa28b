// The user's cloud files as the home page shows them, the file operations on them, and the
// record of which cloud file has a local copy where (settings section "CloudFile").
//
// One worker at a time may use a list; the user-interface thread reads it only after that
// worker has reported (the pane keeps to this).
#pragma once

#include <QString>

#include <cstdint>
#include <vector>

class ICloudFileService;
class IPDF_Progress;

struct HomeFileItem {
    QString id;
    QString name;
    QString md5;
    QString updateTime;
    QString key;  // the id again; lookups by key compare this
    QString sizeText;
    QString localPath;
    int localMatches = 0;  // 1 when the local copy holds the stored content
};

class CloudFileList {
public:
    // The service may be null: every operation then fails with an empty error text.
    explicit CloudFileList(ICloudFileService* service = nullptr) : service_(service) {}

    // Replaces the entries by the service's list; the number of entries (0 on failure).
    int Reload();
    bool UploadFile(const QString& localPath, const QString& fileName, QString& key, IPDF_Progress* progress);
    bool UpdateFile(const QString& localPath, const QString& fileName, const QString& key, IPDF_Progress* progress);
    bool DownloadFile(const QString& localPath, const QString& key, IPDF_Progress* progress);
    bool DeleteFile(const QString& key);
    // Fills the local path and content flag of entries with a recorded local copy.
    void MatchLocalCopies();
    // Reads the list again, then answers true when the key's cloud file changed since this
    // computer last synchronised it (another device sent a newer version): its digest in the
    // list is not the one recorded at the last download or upload. False when no digest was
    // recorded, the file is not listed, or the list could not be read (ErrorKind() says so).
    bool CloudChangedSinceSync(const QString& key);

    int Count() const { return static_cast<int>(entries_.size()); }
    const HomeFileItem* At(int index) const;
    QString GetName(int index) const;
    QString GetUpdateTime(int index) const;
    QString GetKey(int index) const;
    QString GetSizeText(int index) const;
    const QString& ErrorText() const { return errorText_; }
    int ErrorKind() const { return errorKind_; }

    // The local-copy record.
    static int GetLocalCopyCount();
    static bool GetLocalCopy(int index, QString& path, QString& key);
    // Records the path as the key's local copy, with the digest of its bytes now: what was
    // last synchronised with the cloud.
    static void AddLocalCopy(const QString& path, const QString& key);
    static void RemoveLocalCopy(const QString& key);
    static QString FindLocalPath(const QString& key);
    static bool HasLocalCopy(const QString& key);
    // True when the key's local copy holds bytes that were never synchronised: they differ
    // from the digest recorded at the last download or upload (for a copy recorded without
    // one, from the cloud's own digest). False when there is no local copy.
    static bool LocalCopyChanged(const QString& key, const QString& cloudMd5);
    // True when a record names that local path.
    static bool IsLocalCopyPath(const QString& path);
    // Every record of the old path takes the new one (a renamed local file).
    static void ReplaceLocalCopyPath(const QString& oldPath, const QString& newPath);

private:
    bool Begin();

    ICloudFileService* service_;
    std::vector<HomeFileItem> entries_;
    QString errorText_;
    int errorKind_ = 0;
};

// True when the file's MD5 equals the stored text, ignoring letter case.
bool LocalFileMatchesMd5(const QString& md5, const QString& path);
