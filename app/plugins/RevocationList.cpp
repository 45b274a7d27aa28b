/*
 * Verifies, stores and queries a signed list of withdrawn plugins. VerifyRevocationList is the one
 * gate: StoreRevocationList passes downloaded bytes through it before writing, and
 * LoadRevocationList passes the stored bytes through it again on reading. The sequence number
 * inside the signed content orders two lists, which keeps an older one from replacing a newer one.
 * IsRevoked then matches a plugin's manifest against the entries of a list the caller has loaded.
 */
#include "plugins/RevocationList.h"
#include "plugins/CheckHelpers.h"

#include <cstring>

#include "plugins/CanonicalJson.h"
#include "plugins/PluginFiles.h"
#include "plugins/PluginFolders.h"
#include "plugins/PluginLog.h"

namespace plugins {

namespace {

constexpr size_t kListLimit = 1048576;

// Folds only A to Z, independent of the locale; all other bytes, including those of UTF-8
// sequences, must be identical.
bool EqualIgnoringAsciiCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (fold(a[i]) != fold(b[i]))
            return false;
    }
    return true;
}

// The declared hash of the manifest's entry file; empty when files does not list it.
std::string EntryFileHash(const PluginManifest& manifest) {
    for (const PluginPackageFile& file : manifest.files) {
        if (file.path == manifest.EntryPath())
            return file.sha256;
    }
    return {};
}

}  // namespace

std::filesystem::path RevocationListPath() {
    const std::filesystem::path folder = GetPluginStateFolder();
    return folder.empty() ? std::filesystem::path() : folder / "plugin-revocations.json";
}

bool VerifyRevocationList(const std::string& bytes, const std::vector<RootKey>& roots, RevocationList& list,
                          std::string& error) {
    // The output is reset first and filled only at the very end, so a caller that gets false holds
    // an empty list with sequence 0, never a partly read one.
    list = RevocationList();
    error.clear();
    if (bytes.empty() || bytes.size() > kListLimit)
        return Fail(error, "plugin-revocations.json is empty or too large");
    Json::Value parsed;
    std::string parseError;
    if (!ParseSignedJson(bytes, parsed, parseError))
        return Fail(error, "Not valid JSON: " + parseError);
    const Json::Value& root = parsed;
    if (!root.isObject())
        return Fail(error, "Not a JSON object");
    if (!root["signature_alg"].isString() || root["signature_alg"].asString() != "ed25519")
        return Fail(error, "signature_alg is not ed25519");
    if (!root["signature"].isString())
        return Fail(error, "signature is missing");
    std::string canonical;
    // The signature covers the canonical form, not the bytes as received, so the check works on
    // bytes rebuilt from the parsed JSON.
    if (!CanonicalSigningBytes(root, canonical))
        return Fail(error, "The revocation list holds a value of an unsupported type");
    Signature signature;
    if (!DecodeSignatureText(root["signature"].asString(), signature))
        return Fail(error, "signature is not 64 bytes in base64url");
    std::string rootsError;
    if (!VerifySignatureWithRoots(reinterpret_cast<const uint8_t*>(canonical.data()), canonical.size(), signature,
                                  roots, rootsError))
        return Fail(error, "The signature does not verify: " + rootsError);
    // Members that carry meaning are read only after the signature has verified. Zero is refused,
    // so a sequence of 0 always marks a RevocationList that was not filled.
    const Json::Value& sequence = root["sequence"];
    if (!sequence.isInt64() || sequence.asInt64() <= 0)
        return Fail(error, "sequence is not a positive integer");
    const Json::Value& revoked = root["revoked"];
    if (!revoked.isArray())
        return Fail(error, "revoked is not an array");
    RevocationList read;
    read.sequence = sequence.asInt64();
    for (const Json::Value& element : revoked) {
        // One bad entry rejects the whole list; skipping it would silently leave a withdrawn
        // plugin usable.
        if (!element.isObject() || StringOrEmpty(element, "id").empty())
            return Fail(error, "An entry of revoked has no id");
        RevocationEntry entry{StringOrEmpty(element, "id"), StringOrEmpty(element, "version"),
                              StringOrEmpty(element, "sha256"), StringOrEmpty(element, "reason")};
        // IsRevoked compares digests exactly, so a digest in another form would never match. The
        // check applies only when sha256 is given as text; leaving it out is allowed and matches
        // whatever the entry file is.
        if (element["sha256"].isString() && !IsLowerHexDigest(entry.sha256))
            return Fail(error, "revoked.sha256 is not valid");
        read.entries.push_back(std::move(entry));
    }
    list = std::move(read);
    return true;
}

RevocationStatus LoadRevocationList(const std::filesystem::path& path, const std::vector<RootKey>& roots,
                                    RevocationList& list, std::string& error) {
    list = RevocationList();
    error.clear();
    std::error_code code;
    // exists follows links and is false for a dangling one. The is_symlink test sends that case on
    // to the read instead of reporting that no list was ever stored.
    if (path.empty() || (!std::filesystem::exists(path, code) && !std::filesystem::is_symlink(path, code)))
        return RevocationStatus::NoList;
    std::string bytes;
    // TooLarge has no message of its own here: bytes goes on to VerifyRevocationList, which
    // refuses input that is empty or over the limit.
    switch (ReadWholeFile(path, kListLimit, bytes)) {
    case ReadResult::Unreadable: error = "Cannot read plugin-revocations.json"; return RevocationStatus::Invalid;
    case ReadResult::TooLarge:
    case ReadResult::Ok: break;
    }
    return VerifyRevocationList(bytes, roots, list, error) ? RevocationStatus::Loaded : RevocationStatus::Invalid;
}

bool StoreRevocationList(const std::filesystem::path& path, const std::string& bytes, const std::vector<RootKey>& roots,
                         std::string& error) {
    error.clear();
    if (path.empty())
        return Fail(error, "Cannot find the revocation list's path");
    RevocationList incoming;
    std::string incomingError;
    if (!VerifyRevocationList(bytes, roots, incoming, incomingError))
        return Fail(error, "The downloaded revocation list is not valid: " + incomingError);
    RevocationList current;
    std::string currentError;
    // Only a stored list that still verifies can block the new one, so a damaged list can be
    // replaced. With 7 stored, an incoming 6 is refused, while 7 or 8 is written.
    if (LoadRevocationList(path, roots, current, currentError) == RevocationStatus::Loaded &&
        incoming.sequence < current.sequence)
        return Fail(error, "The downloaded revocation list is older than the current one (sequence " +
                               std::to_string(incoming.sequence) + " < " + std::to_string(current.sequence) + ")");
    std::error_code code;
    std::filesystem::create_directories(path.parent_path(), code);
    // The received bytes are written unchanged, because LoadRevocationList has to verify their
    // signature again.
    if (!WriteFileReplacing(path, bytes))
        return Fail(error, "Cannot write plugin-revocations.json");
    return true;
}

void StoreFetchedRevocationList(const std::string& bytes) {
    std::string error;
    // The fetched list is only written to disk; a RevocationList already in memory is not touched.
    if (StoreRevocationList(RevocationListPath(), bytes, PlatformRootKeys(), error))
        PluginLog("[plugin] revocation list updated (takes effect at the next start)");
    else
        PluginLog("[plugin] the fetched revocation list was not kept: " + error);
}

bool IsRevoked(const RevocationList& list, const PluginManifest& manifest, std::string& reason) {
    reason.clear();
    const std::string entryHash = EntryFileHash(manifest);
    for (const RevocationEntry& entry : list.entries) {
        // Each filled field of an entry narrows it, and all of them must match. The version is
        // compared as text, so an entry for "1.0" does not cover a plugin with version "1.0.0".
        if (!EqualIgnoringAsciiCase(entry.id, manifest.id))
            continue;
        if (!entry.version.empty() && entry.version != manifest.version)
            continue;
        if (!entry.sha256.empty() && entry.sha256 != entryHash)
            continue;
        // A revoked plugin always gets a reason, even when its entry gives none.
        reason = entry.reason.empty() ? "revoked by the platform" : entry.reason;
        return true;
    }
    return false;
}

}  // namespace plugins
