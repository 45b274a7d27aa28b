// RecoveryStore: the private folder where the program keeps a copy of every changed document
// until it is saved or closed, so that what the user made outlives a crash, a logout or a
// kill. It lies in the user's state folder ($XDG_STATE_HOME/Pelcaro/recovery), readable by
// the user alone (the folder 0700, its files 0600). Each copy is a PDF beside a small record
// of the document it stands for; the copy of an encrypted document keeps the document's own
// security. A copy whose record does not read, or a record without its copy, is moved into
// the "unreadable" folder beside them and never deleted.
//
// The store also keeps the files that were open when the session ended the program, so that
// the next start opens them again.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <vector>

struct RecoveryEntry {
    QString id;
    // The PDF copy.
    QString copyPath;
    // The file the document saves to; for a document made in memory the path it is shown
    // under.
    QString documentPath;
    // A document made in memory: its first save asks where to put it.
    bool untitled = false;
    QDateTime written;
};

class RecoveryStore {
public:
    // The store in that folder; the user's state folder's when empty.
    explicit RecoveryStore(QString folder = QString());

    // $XDG_STATE_HOME/Pelcaro/recovery ($HOME/.local/state/... when unset).
    static QString DefaultFolder();
    QString Folder() const { return folder_; }
    QString UnreadableFolder() const;
    // Makes the folder (0700); false when it cannot be made private.
    bool Prepare() const;

    // A new entry's id, which begins with the document's name (so that a password prompt for
    // its copy names the document), and the path its copy is written to.
    static QString NewId(const QString& documentName);
    QString CopyPathOf(const QString& id) const;
    // Makes an empty file at that path (0600) unless one is there: the copy written over it
    // keeps its permissions.
    bool ReserveCopy(const QString& id) const;
    // Writes the entry's record (after its copy was written); false when it cannot.
    bool Record(const RecoveryEntry& entry) const;
    // Every entry whose copy and record read, the oldest first. What does not read is moved
    // aside; the names of such copies are added to `setAside`.
    std::vector<RecoveryEntry> Entries(QStringList* setAside = nullptr) const;
    // Deletes the entry's copy and record.
    void Remove(const QString& id) const;
    // Moves the entry's copy and record into the unreadable folder; answers the copy's new path.
    QString SetAside(const QString& id) const;

    // The files open when the session ended the program; the record says the program did not
    // end by the user's own quit.
    bool RecordOpenFiles(const QStringList& paths) const;
    bool HasOpenFilesRecord() const;
    QStringList OpenFilesOfLastSession() const;
    void ForgetOpenFiles() const;

private:
    QString RecordPathOf(const QString& id) const;
    QString SessionPath() const;

    QString folder_;
};
