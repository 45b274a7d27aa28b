/*
 * Keeps lists of trusted publisher keys in JSON files and answers whether a key id is trusted and
 * for which plugin classes. Reads go through ReadTrustFile, ParseObject and FindTrustEntry, and a
 * key found there counts only after DecodeMatchingKey has tied it to its id. The machine file is
 * consulted before the user file. Nothing is cached between calls: each lookup reads its file
 * again, so a change by AddUserPublisher is seen by the next lookup.
 */
#include "plugins/PublisherTrustStore.h"
#include "plugins/CheckHelpers.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <system_error>

#include <json/reader.h>
#include <json/writer.h>

#include "plugins/PluginFiles.h"
#include "plugins/PluginFolders.h"

namespace plugins {

namespace {

constexpr size_t kTrustFileLimit = 1048576;
const char kTrustFileName[] = "trusted-publishers.json";

// Reads the list file through one descriptor whose owner and mode are checked first, so
// the bytes read are the bytes of the file that was checked.
bool ReadTrustFile(const TrustStoreFile& file, std::string& bytes) {
    bytes.clear();
    if (file.path.empty())
        return false;
    // O_NOFOLLOW refuses a path whose last component is a symbolic link, so a link cannot redirect
    // the read to another file.
    const int fd = ::open(file.path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    struct stat info {};
    // The size is checked before any byte is read; an empty file, a directory or a device counts
    // as no list.
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0 &&
              static_cast<size_t>(info.st_size) <= kTrustFileLimit;
    // Write permission for group or others disqualifies an owner-checked file: mode 0644 passes,
    // 0664 does not, even when the owner is right.
    if (ok && file.checkOwner)
        ok = info.st_uid == file.owner && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
    char buffer[65536];
    while (ok) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count <= 0) {
            ok = count == 0;
            break;
        }
        bytes.append(buffer, static_cast<size_t>(count));
        // The limit is tested again on the bytes really read, because the file may grow after
        // fstat.
        ok = bytes.size() <= kTrustFileLimit;
    }
    ::close(fd);
    // A failed read may have left part of the file in bytes; it is dropped so that no caller
    // parses half a list.
    if (!ok)
        bytes.clear();
    return ok && !bytes.empty();
}

bool ParseObject(const std::string& bytes, Json::Value& root) {
    Json::CharReaderBuilder builder;
    std::string error;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    return reader->parse(bytes.data(), bytes.data() + bytes.size(), &root, &error) && root.isObject();
}

// The list file's first entry for keyId that has the text member `required`, inside root;
// null when there is none.
const Json::Value* FindTrustEntry(const TrustStoreFile& file, const std::string& keyId, Json::Value& root,
                                  const char* required) {
    std::string bytes;
    if (keyId.empty() || !ReadTrustFile(file, bytes) || !ParseObject(bytes, root))
        return nullptr;
    // The const view matters: operator[] on a non-const Json::Value would insert a missing member,
    // while the const one yields null.
    const Json::Value& publishers = static_cast<const Json::Value&>(root)["publishers"];
    if (!publishers.isArray())
        return nullptr;
    // The returned pointer points into the caller's root, so root must outlive it. Entries that
    // are malformed or lack the required text are skipped, and the search goes on to a later entry
    // with the same id.
    for (const Json::Value& entry : publishers)
        if (entry.isObject() && entry["key_id"].isString() && entry["key_id"].asString() == keyId &&
            entry[required].isString())
            return &entry;
    return nullptr;
}

}  // namespace

TrustStoreFile MachineTrustStore() { return {std::filesystem::path("/etc/Pelcaro") / kTrustFileName, true, 0}; }

TrustStoreFile UserTrustStore() {
    // An unknown folder must give an empty path, not a bare file name that would resolve against
    // the working directory. ReadTrustFile and AddUserPublisher both refuse an empty path.
    const std::filesystem::path folder = GetPluginStateFolder();
    return {folder.empty() ? std::filesystem::path() : folder / kTrustFileName, false, 0};
}

const char* TrustSourceName(TrustSource source) {
    switch (source) {
    case TrustSource::Platform: return "platform";
    case TrustSource::Machine: return "machine";
    case TrustSource::User: return "user";
    case TrustSource::None: break;
    }
    return "none";
}

bool DecodeMatchingKey(const std::string& keyId, const std::string& keyText, PublicKey& key) {
    // Decoding goes into a local, so the caller's key stays untouched unless the id matches too.
    PublicKey decoded;
    if (!DecodeKeyText(keyText, decoded) || PublisherKeyId(decoded) != keyId)
        return false;
    key = decoded;
    return true;
}

bool LookupInTrustFile(const TrustStoreFile& file, const std::string& keyId, PublicKey& key) {
    Json::Value root;
    const Json::Value* entry = FindTrustEntry(file, keyId, root, "public_key");
    return entry && DecodeMatchingKey(keyId, (*entry)["public_key"].asString(), key);
}

bool TrustFileCoversClass(const TrustStoreFile& file, const std::string& keyId, const std::string& pluginClass) {
    Json::Value root;
    const Json::Value* entry = FindTrustEntry(file, keyId, root, "public_key");
    if (!entry)
        return false;
    // A missing or null classes member means no limit. An empty array covers no class, and a value
    // of another type is refused rather than read as unlimited.
    const Json::Value& classes = (*entry)["classes"];
    if (classes.isNull())
        return true;
    if (!classes.isArray())
        return false;
    for (const Json::Value& allowed : classes)
        if (allowed.isString() && allowed.asString() == pluginClass)
            return true;
    return false;
}

TrustSource LookupTrustedPublisher(const TrustStoreFile& machine, const TrustStoreFile& user, const std::string& keyId,
                                   PublicKey& key) {
    // A machine entry whose key does not decode or match its id counts as not found, so the user
    // list is still asked.
    if (LookupInTrustFile(machine, keyId, key))
        return TrustSource::Machine;
    if (LookupInTrustFile(user, keyId, key))
        return TrustSource::User;
    return TrustSource::None;
}

TrustSource LookupTrustedPublisher(const std::string& keyId, PublicKey& key) {
    return LookupTrustedPublisher(MachineTrustStore(), UserTrustStore(), keyId, key);
}

bool AddUserPublisher(const TrustStoreFile& user, const std::string& keyId, const std::string& keyText,
                      const std::string& displayName, std::string& message, TrustScope scope) {
    message.clear();
    if (keyId.empty() || keyText.empty())
        return Fail(message, "key_id or public_key is empty");
    PublicKey key;
    if (!DecodeKeyText(keyText, key))
        return Fail(message, "The public key is not 32 bytes in base64url");
    // Lookups make the same check through DecodeMatchingKey, so an entry stored with a mismatched
    // id would never be found.
    if (PublisherKeyId(key) != keyId)
        return Fail(message, "key_id does not match the public key");
    if (user.path.empty())
        return Fail(message, "Cannot find the trust store's path");
    std::error_code error;
    std::filesystem::create_directories(user.path.parent_path(), error);

    Json::Value root(Json::objectValue);
    std::string bytes;
    Json::Value existing;
    // The whole parsed document is taken over, so other publishers and members unknown to this
    // code survive the rewrite.
    if (ReadTrustFile(user, bytes) && ParseObject(bytes, existing))
        root = existing;
    if (!root["publishers"].isArray())
        root["publishers"] = Json::Value(Json::arrayValue);
    Json::Value* target = nullptr;
    for (Json::Value& entry : root["publishers"]) {
        // Reading through a const reference keeps the search from adding null members to the
        // entries it passes.
        const Json::Value& read = entry;
        if (read.isObject() && read["key_id"].isString() && read["key_id"].asString() == keyId) {
            target = &entry;
            break;
        }
    }
    if (target == nullptr) {
        // append returns a reference to the stored element, so the writes through target below
        // land in root.
        target = &root["publishers"].append(Json::Value(Json::objectValue));
        (*target)["key_id"] = keyId;
        if (scope == TrustScope::TaskPluginsOnly)
            (*target)["classes"].append("B");
    } else if (scope == TrustScope::AllPlugins) {
        // Only an update for all plugins lifts the limit, by removing classes altogether. A
        // task-only update of an existing entry leaves its scope as it was, limited or not.
        target->removeMember("classes");
    }
    (*target)["public_key"] = keyText;
    // An empty display name keeps the name already stored.
    if (!displayName.empty())
        (*target)["name"] = displayName;

    Json::StreamWriterBuilder writer;
    writer["indentation"] = "  ";
    writer["emitUTF8"] = true;
    if (!WriteFileReplacing(user.path, Json::writeString(writer, root)))
        return Fail(message, "Cannot write the trust store");
    return true;
}

}  // namespace plugins
