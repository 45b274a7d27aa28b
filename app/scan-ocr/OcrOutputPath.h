// Where a recognition result goes unless the user picks another file.
#pragma once

#include <QString>

// "<folder>/<source name>_<suffix>.pdf"; when that file exists, the first free name
// "<source name>_<suffix> (2).pdf", (3)... so that no earlier result is replaced. The folder
// is the source's own when empty. Empty when the source's file name has no extension.
QString DefaultOcrOutputPath(const QString& sourcePath, const QString& suffix, const QString& folder);
