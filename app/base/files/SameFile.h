// Whether two paths name the same file: the same file reached through symbolic links, hard
// links, relative paths or ".." counts once. A path that names no existing file is the same
// as nothing.
#pragma once

#include <QString>

bool SameFile(const QString& a, const QString& b);
