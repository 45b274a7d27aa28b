// The list of recently opened files in the settings store: section "RecentFiles", one
// subsection per entry named by its 1-based position ("RecentFiles\1" is the top), each
// holding the path "File" and the stick flag "Stick". The File menu, the document that adds
// every file it opens, and the home page all read and change this one store.
//
// Nothing is kept in memory: every operation opens the store, so two windows that show the
// list always see the same entries. Paths are compared exactly (case-sensitive). The count is
// the number of entry subsections, so an append always lands after the last entry.
#pragma once

#include <QString>
#include <vector>

class RecentFileList {
public:
    struct Entry {
        QString file;
        int stick = 0;
    };

    static int GetCount();
    // An index past the last entry reads as an empty path with stick 1.
    static Entry GetEntry(int index);
    // Every entry, top first.
    static std::vector<Entry> Read();

    // Moves the path to the top, adding it with the stick flag when it is not listed; a
    // listed entry keeps its own stick flag.
    static void Add(const QString& path, int stick);
    // Removes the entry at that index; the entries below it move up. An index outside the
    // list does nothing.
    static void RemoveAt(int index);
    static void RemoveByPath(const QString& path);
    // The first entry with the old path takes the new one; stick -1 keeps its own flag.
    static void ReplacePath(const QString& oldPath, const QString& newPath, int stick);
    static void Clear();
};
