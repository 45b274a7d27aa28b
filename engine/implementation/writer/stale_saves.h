// The files a save writes beside its target before it renames one over the target, named
// ".TARGET.saving-XXXXXX". A save holds an exclusive lock on its file while it runs, so a
// file of that name that nobody holds locked is what a killed save left behind.
#pragma once

#include <filesystem>
#include <string>

// The hidden name beside target with the given six-character suffix.
std::filesystem::path SavingFileName(const std::filesystem::path& target, const std::string& suffix);

// Removes from folder every file of that naming that is owned by this user and held by no
// running save. Other files, and files it cannot check, are left alone.
void RemoveStaleSaves(const std::filesystem::path& folder);
