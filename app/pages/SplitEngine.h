// SplitEngine: cuts one PDF document into several files: parts of a number of pages, parts
// that grow until their file passes a size, or one part per top-level bookmark. Each part
// is a new file created in the output folder under a name of its own (never a name that
// leads out of the folder, never the source's own file, never an existing file unless
// overwriting was chosen), and what could not be written is counted and named.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class IPDF_Document;

struct SplitNaming {
    QString folder;
    bool useLabel = true;
    // The label and number stand before the base name, else after it.
    bool labelBefore = true;
    QString label = QStringLiteral("Part");
    QString separator = QStringLiteral("-");
    // The source's title; bookmark parts are named by their bookmarks instead.
    QString baseName;
    bool overwrite = false;
};

struct SplitProgress {
    // A step of the work: position of maximum.
    std::function<void(int position, int maximum)> step;
    // Asked between parts (and between measured pages); true stops the split there.
    std::function<bool()> cancelled;
};

struct SplitReport {
    QStringList written;  // full paths, in part order
    QStringList failed;   // the names of the parts that could not be written
    bool cancelled = false;
};

// The file name of a part without folder and extension: the label, the number (above 0) and
// the separator put before or after the name; the number is kept when no label is used, so
// parts never share a name.
QString PartStem(const SplitNaming& naming, const QString& name, int number);
// A title made fit to be a file name in the folder: no folder separators, no "..", no control
// characters, no leading dots or blanks; empty becomes the part number.
QString SafePartTitle(const QString& title, int number);

SplitReport SplitByPageCount(IPDF_Document& source, const QString& sourcePath, int pagesPerPart,
                             const SplitNaming& naming, const SplitProgress& progress = {});
SplitReport SplitByFileSize(IPDF_Document& source, const QString& sourcePath, int megabytes, const SplitNaming& naming,
                            const SplitProgress& progress = {});
// Pages before the first bookmark form a part of their own; bookmarks leading nowhere or
// back to pages already taken are passed over.
SplitReport SplitByBookmarks(IPDF_Document& source, const QString& sourcePath, const SplitNaming& naming,
                             const SplitProgress& progress = {});

// Whether the document has a top-level bookmark.
bool HasTopLevelBookmarks(IPDF_Document& document);
