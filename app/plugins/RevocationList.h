// The platform's signed list of withdrawn plugin versions. The list fails closed: a list is
// verified before it is stored, an older list never replaces a newer one, and a stored list
// that cannot be verified is an error that stops plugins from loading, never an empty list.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "plugins/PluginManifest.h"
#include "plugins/PublisherCertificate.h"

namespace plugins {

struct RevocationEntry {
    std::string id;
    std::string version;  // empty: every version
    std::string sha256;   // empty: whatever the entry file
    std::string reason;
};

struct RevocationList {
    int64_t sequence = 0;  // grows with every list the platform publishes
    std::vector<RevocationEntry> entries;
};

enum class RevocationStatus {
    NoList,  // no list was ever stored: nothing is revoked
    Loaded,
    Invalid,  // the stored list is damaged or not signed by a root: refuse every plugin
};

// <per-user data folder>/plugin-revocations.json; empty when that folder is unknown.
std::filesystem::path RevocationListPath();

// Parses and verifies list bytes signed by one of roots; false with the first problem.
bool VerifyRevocationList(const std::string& bytes, const std::vector<RootKey>& roots, RevocationList& list,
                          std::string& error);

// Reads and verifies the stored list.
RevocationStatus LoadRevocationList(const std::filesystem::path& path, const std::vector<RootKey>& roots,
                                    RevocationList& list, std::string& error);

// Stores a downloaded list in place of the current one when it verifies and is not older
// than a valid stored list; otherwise the stored list stays and error says why.
bool StoreRevocationList(const std::filesystem::path& path, const std::string& bytes, const std::vector<RootKey>& roots,
                         std::string& error);

// Stores a list fetched from the service in place of the user's one (StoreRevocationList
// with the program's roots) and logs what became of it; it takes effect at the next start.
void StoreFetchedRevocationList(const std::string& bytes);

// True when an entry withdraws the plugin of the verified manifest; reason is then set.
bool IsRevoked(const RevocationList& list, const PluginManifest& manifest, std::string& reason);

}  // namespace plugins
