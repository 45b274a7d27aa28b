// Where the outputs of a batch run go: free names that never stand for an existing file or
// for one of the run's sources, and a private folder for the run's intermediate files.
#pragma once

#include <QString>
#include <QStringList>

namespace batch {

// Whether two paths name the same file (the same absolute, cleaned path; a file that exists
// is compared by its canonical path, links resolved).
bool SamePath(const QString& a, const QString& b);

// folder/stem + extension, or with 1, 2 ... up to 999 after the stem, the first that names
// no existing file or folder and none of `avoid`; empty when all are taken. The extension
// carries its dot (".pdf").
QString FreeFilePath(const QString& folder, const QString& stem, const QString& extension,
                     const QStringList& avoid = {});
// The same for a folder to make (folder/name, name1, ...).
QString FreeFolderPath(const QString& folder, const QString& name);

// A name fit to be a file name: no folder separators, "..", control characters or leading
// dots and blanks; empty becomes the fallback.
QString SafeFileStem(const QString& name, const QString& fallback);

// The text between the last folder separator and the last dot of the path ("report" of
// "/docs/report.pdf"); the whole file name when it has no dot.
QString BaseNameOf(const QString& path);

// A folder only this user may enter (0700) under the system's temporary folder, made on
// construction and removed with everything in it on destruction.
class PrivateTempFolder {
public:
    PrivateTempFolder();
    ~PrivateTempFolder();
    PrivateTempFolder(const PrivateTempFolder&) = delete;
    PrivateTempFolder& operator=(const PrivateTempFolder&) = delete;

    bool IsValid() const { return !path_.isEmpty(); }
    const QString& Path() const { return path_; }
    // A new empty file of its own in the folder (made with mkstemps), ending with the
    // suffix; empty when it could not be made.
    QString NewFile(const QString& suffix) const;

private:
    QString path_;
};

// An empty file of its own beside target, for a new version that is renamed over target once
// complete; empty when it could not be made.
QString NewSiblingFile(const QString& target);
// Moves the finished file over target in one step; false (and the file removed) when it
// could not.
bool ReplaceWith(const QString& finishedFile, const QString& target);

}  // namespace batch
