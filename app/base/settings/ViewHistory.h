// The view states of recently closed documents, most recent first, kept in the settings as
// "History\1" ... "History\20", and the start counter. What is read back lies in the ranges
// the settings table gives; whether a document can still be shown that way is for the page
// view to judge.
#pragma once

#include <QString>

#include <vector>

struct ViewHistoryEntry {
    QString filePath;  // the key, compared exactly
    int page = -1;
    float posX = 0;
    float posY = 0;
    float scale = 100;  // the zoom in percent
    int showMode = 0;
    int facing = 1;
};

class ViewHistory {
public:
    static constexpr int kStoredEntries = 20;

    // A copy of the entry goes to the front; an earlier entry of the same file is dropped.
    void Update(const ViewHistoryEntry& entry);
    // Null when the file has no entry.
    const ViewHistoryEntry* Find(const QString& filePath) const;
    int Count() const { return static_cast<int>(entries_.size()); }
    const ViewHistoryEntry& At(int index) const { return entries_.at(static_cast<size_t>(index)); }

    // Replaces the list with the stored entries (at most 20).
    void Load();
    // Replaces the stored entries with the 20 most recent.
    void Save() const;

private:
    std::vector<ViewHistoryEntry> entries_;
};

// Adds one to the stored number of starts.
void CountStartup();
