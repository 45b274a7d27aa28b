// The starred files in the settings store: section "StarFile", one subsection per entry
// named by its 1-based position ("StarFile\1" is the top). An entry holds the file (a local
// path; for a cloud file its name until a copy is downloaded), the cloud file's key, and the
// date and size texts the list showed.
//
// Nothing is kept in memory; every operation opens the store. Files and keys are compared
// exactly. A local file is found by its path, a cloud file by its key: two cloud files of
// the same name are two entries.
#pragma once

#include <QString>

class StarredFileList {
public:
    struct Entry {
        QString file;
        QString key;
        QString date;
        QString size;
    };

    static int GetCount();
    static Entry GetEntry(int index);
    // The key, date and size are removed from the entry when empty.
    static void SetEntry(int index, const Entry& entry);
    // Puts the entry at the top. No duplicate check: callers ask Contains* first.
    static void Add(const Entry& entry);
    static void MoveToTop(int index);
    static void RemoveAt(int index);
    // Removes the first entry with that file and no key.
    static void RemoveByFile(const QString& file);
    // Removes the first entry with that key.
    static void RemoveByKey(const QString& key);
    // Removes the entry of a file list item: by key when it has one, else by path.
    static void RemoveItem(const QString& path, const QString& key);
    static bool ContainsFile(const QString& file);
    static bool ContainsKey(const QString& key);
    // The first entry that matches (by key when both it and the key are non-empty, else by
    // the old file) takes the new file and the key, keeping its own date and size.
    static void UpdateEntry(const QString& oldFile, const QString& newFile, const QString& key);
    // Every entry whose file is oldFile takes newFile (a renamed local file).
    static void ReplaceFile(const QString& oldFile, const QString& newFile);
    static void Clear();
};
