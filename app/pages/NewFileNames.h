// New files a feature writes into a folder the user chose: a clean name that stays inside the
// folder, created alone (O_EXCL) so nothing that exists is replaced unless replacing was
// chosen, numbered "_1", "_2" ... on clashes; and, once they are written, the offer to show
// them in the file manager under a summary that names the folder, so the user knows where the
// files are even when no file manager can be started.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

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

// Shows the summary (which names the folder) with the question whether to open it; a yes
// shows the files in the file manager, and says so in words when that cannot be started.
void OfferToShowWrittenFiles(const QString& summary, const QStringList& files, QWidget* parent);
