// Installer packs: a pack file is run only when it matches a descriptor signed by a
// publisher whose key a platform certificate vouches for.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "plugins/PublisherCertificate.h"

namespace plugins {

// What the offer of a pack says about it.
struct PackRequest {
    std::string name;
    std::string version;
    std::string packSha256;
    std::string signatureAlg;
    std::string signature;
    std::string descriptor;  // the pack descriptor as compact JSON
};

// True when the pack file matches the request and its descriptor is signed by the key its
// certificate vouches for under one of roots at time now; otherwise false with a message.
bool VerifyPluginPack(const PackRequest& request, const std::filesystem::path& pack, const std::vector<RootKey>& roots,
                      int64_t now, std::string& message);

// The publisher key id the pack descriptor names; empty when it names none.
std::string PackPublisherKeyId(const std::string& descriptorText);

// Reads a request file (name, version, alg, signature, pack_sha256, descriptor, pack): the
// request and the pack it names; pack_sha256 defaults to the descriptor's. False with a
// message when the file is unreadable, not JSON, or lacks the descriptor or the pack.
bool ReadPackRequest(const std::filesystem::path& requestFile, PackRequest& request, std::filesystem::path& pack,
                     std::string& message);

// The publisher key id the pack descriptor names; empty when it names none.
std::string PackPublisherKeyId(const std::string& descriptorText);

// Reads a request file and verifies the pack it names.
bool RunPluginPackVerify(const std::filesystem::path& requestFile, const std::vector<RootKey>& roots, int64_t now,
                         std::string& message);

// The "-pluginpackverify" job under the program's roots and the current time: writes
// "[plugin] packverify OK|FAIL / message [request file]" to the plugin log and to standard
// output, and answers the process exit code (0 verified).
int RunPluginPackVerifyJob(const std::filesystem::path& requestFile);

}  // namespace plugins
