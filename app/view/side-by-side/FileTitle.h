// The title a side of the side-by-side picker and the new tab show for a file: its name
// without folder and extension.
#pragma once

#include <QString>

// The text between the last folder separator and the last dot: "/docs/summary.final.pdf"
// gives "summary.final". Empty for a path without a folder, for a file name without a dot
// (a dot in a folder name does not count) and for a name whose only dot leads it.
QString GetFileTitleFromPath(const QString& path);
