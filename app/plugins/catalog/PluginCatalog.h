// The plugins that can be installed: the public catalog the platform publishes (the
// platform's own catalog key, which a platform certificate vouches for, signs the catalog
// bytes, which carry an issue and an expiry time), and the user's private and team lists,
// which the service answers unsigned for the signed-in user. All three read into
// CatalogEntry.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cloud/ApiClient.h"
#include "plugins/PublisherCertificate.h"

namespace plugins {

struct CatalogPackageFile {
    std::string path;    // inside the plugin folder
    std::string url;     // an https address (plain http only on this computer)
    std::string sha256;  // hex
    int64_t size = 0;    // 0 or less: not checked
};

struct CatalogEntry {
    std::string name;
    std::string version;
    std::string title;
    std::string explain;
    std::string pluginClass;
    std::vector<std::string> permissions;
    std::string sha256;
    std::string packFile;
    std::string packSha256;
    std::string packSignatureAlg;
    std::string packSignature;
    std::string packDescriptor;  // compact JSON; empty when absent
    int64_t packSize = 0;
    std::string installKind;  // "installer" or "portable"
    std::vector<CatalogPackageFile> packageFiles;
};

struct CatalogResult {
    bool ok = false;
    std::vector<CatalogEntry> entries;
    std::string error;  // for people; empty on success
    std::string issuedAt;
    std::string expiresAt;
};

enum class CatalogList { Public = 0, Private = 1, Team = 2 };

constexpr size_t kCatalogEntryLimit = 200;
// How far the catalog's times may lie off this computer's clock.
constexpr int64_t kCatalogClockToleranceMs = 300000;

// "YYYY-MM-DDThh:mm:ss[.n]Z" as milliseconds since 1970 UTC; the number after the point is
// milliseconds as written (".5" is 5 ms) and must stay below 1000.
std::optional<int64_t> ParseCatalogTime(const std::string& text);

// 1 to 64 ASCII letters, digits, "-", "." or "_".
bool IsValidCatalogName(const std::string& name);

// A catalog body: kind "plugin-catalog", version 1, at most 200 plugins.
bool ParseCatalogBody(const std::string& text, std::vector<CatalogEntry>& entries, std::string& error);

// Verifies a public catalog envelope at nowMs (milliseconds since 1970 UTC): signed by the
// key whose id is catalogKeyId, under a certificate of one of roots. Reads its entries;
// nothing is read from a catalog that fails a check.
CatalogResult VerifySignedCatalog(const std::string& envelope, const std::vector<RootKey>& roots,
                                  const std::string& catalogKeyId, int64_t nowMs);

// Reads the private or the team list.
CatalogResult ReadPluginList(const std::string& text, CatalogList list);

// Fetches and reads one of the lists from the service.
CatalogResult FetchCatalogList(const cloud::RequestContext& context, CatalogList list,
                               const std::vector<RootKey>& roots, const std::string& catalogKeyId, int64_t nowMs);

}  // namespace plugins
