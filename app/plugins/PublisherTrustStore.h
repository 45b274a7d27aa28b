// The publishers the administrator or the user chose to trust, by key id. The machine list
// is a file that only root may change; the user list is a file in the per-user data folder.
#pragma once

#include <filesystem>
#include <string>
#include <sys/types.h>

#include "plugins/Ed25519.h"
#include "plugins/PluginManifest.h"

namespace plugins {

// A trust list file and the owner it must have. The machine list is believed only when it
// is a regular file of that owner that nobody else may write to.
struct TrustStoreFile {
    std::filesystem::path path;
    bool checkOwner = false;
    uid_t owner = 0;
};

// /etc/Pelcaro/trusted-publishers.json, owned by root.
TrustStoreFile MachineTrustStore();
// <per-user data folder>/trusted-publishers.json; an empty path when that folder is unknown.
TrustStoreFile UserTrustStore();

// "none", "platform", "machine", "user".
const char* TrustSourceName(TrustSource source);

// True when text decodes to exactly 32 bytes whose key id is keyId; only then is key filled.
bool DecodeMatchingKey(const std::string& keyId, const std::string& keyText, PublicKey& key);

// True when the list file trusts keyId: its first entry for the key id decides.
bool LookupInTrustFile(const TrustStoreFile& file, const std::string& keyId, PublicKey& key);

// The machine list first, then the user list; answers where the key was found.
TrustSource LookupTrustedPublisher(const TrustStoreFile& machine, const TrustStoreFile& user, const std::string& keyId,
                                   PublicKey& key);
TrustSource LookupTrustedPublisher(const std::string& keyId, PublicKey& key);

// What a user list entry vouches for. Trust given while importing a task plugin covers task
// plugins only ("classes": ["B"]); in-process plugins need an entry without that limit.
enum class TrustScope { AllPlugins, TaskPluginsOnly };

// Adds or updates a publisher in the user list; false with a message when it could not. An
// entry's scope is never widened by a task-plugins-only update.
bool AddUserPublisher(const TrustStoreFile& user, const std::string& keyId, const std::string& keyText,
                      const std::string& displayName, std::string& message, TrustScope scope = TrustScope::AllPlugins);

// True when the list file's entry for keyId vouches for plugins of this class.
bool TrustFileCoversClass(const TrustStoreFile& file, const std::string& keyId, const std::string& pluginClass);

}  // namespace plugins
