// New files a feature writes into a folder the user chose: a clean name that stays inside the
// folder, created alone (O_EXCL) so nothing that exists is replaced unless replacing was
// chosen, numbered "_1", "_2" ... on clashes.
#pragma once

#include <QString>
#include <QStringList>

// The text made fit to be a file name: no folder separators or characters other systems
// refuse, no control characters, no leading dots or blanks.
QString CleanFileName(const QString& text);

struct NewFile {
    QString path;          // empty when no file could be made
    bool created = false;  // made here (so removed again when nothing could be written to it)
};

// stem and extension (with its dot) in folder. Paths in taken, and avoid (a file the caller
// must never write, such as its source), are passed over like existing files.
NewFile ReserveNewFile(const QString& folder, const QString& stem, const QString& extension, bool overwrite,
                       const QString& avoid = {}, const QStringList& taken = {});
