// The home page's list of recent files in the settings: section "RecentFiles", one
// subsection per entry named by its 1-based position (1 is the newest), each holding the
// path "File" and the number "Stick".
#pragma once

#include <QString>
#include <vector>

namespace RecentFileList {

struct Entry {
    QString file;
    int stick = 0;
};

std::vector<Entry> Read();
// Moves the path to the front, adding it with the stick flag when it is not listed (paths
// are compared exactly); a listed entry keeps its stick flag.
void Add(const QString& path, int stick);
// Removes the entry at that index (0 the newest); the entries below it move up. An index
// outside the list does nothing.
void RemoveAt(int index);

}  // namespace RecentFileList
