/*
 * Turns the service's plugin lists into CatalogEntry records, keeping no state between calls.
 * FetchCatalogList picks the resource and sends the public answer to VerifySignedCatalog, the
 * private and team ones to ReadPluginList. The public answer wraps the catalog as encoded bytes:
 * certificate, key id and signature are checked before those bytes are parsed, then the times, and
 * only then are entries read. All three lists meet in ReadEntries, which drops a bad entry but
 * refuses a bad list. A failure comes back as ok false with a text in error.
 */
#include "plugins/catalog/PluginCatalog.h"

#include <time.h>

#include <cstdio>
#include <memory>

#include <json/reader.h>
#include <json/writer.h>

#include "plugins/CheckHelpers.h"
#include "plugins/Ed25519.h"
#include "plugins/Encoding.h"
#include "plugins/PluginLog.h"

namespace plugins {

namespace {

constexpr size_t kNameLimit = 64;
constexpr int kCatalogVersion = 1;

// Insisting on an object lets callers look members up by name, which jsoncpp refuses on other
// types such as arrays. On false, value may be partly filled and must not be used.
bool ParseJsonObject(const std::string& text, Json::Value& value) {
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string error;
    return reader->parse(text.data(), text.data() + text.size(), &value, &error) && value.isObject();
}

// A missing, textual, fractional or too large number gives 0: 2048 and 2048.0 read as 2048, "2048"
// and 20.5 as 0. For a package file's size, 0 means not checked.
int64_t IntegerOrZero(const Json::Value& object, const char* name) {
    const Json::Value& member = object[name];
    return member.isInt64() ? member.asInt64() : 0;
}

// Only the name and the version decide whether an object is kept as an entry. Other fields may
// come out empty, so whoever installs the entry has to check the ones it needs.
std::optional<CatalogEntry> ReadEntry(const Json::Value& element) {
    if (!element.isObject())
        return std::nullopt;
    CatalogEntry entry;
    entry.name = StringOrEmpty(element, "name");
    entry.version = StringOrEmpty(element, "version");
    if (!IsValidCatalogName(entry.name) || entry.version.empty())
        return std::nullopt;
    entry.title = StringOrEmpty(element, "title");
    entry.explain = StringOrEmpty(element, "explain");
    entry.pluginClass = StringOrEmpty(element, "class");
    if (element["permissions"].isArray())
        for (const Json::Value& permission : element["permissions"])
            if (permission.isString())
                entry.permissions.push_back(permission.asString());
    entry.sha256 = StringOrEmpty(element, "sha256");
    entry.packFile = StringOrEmpty(element, "pack_file");
    entry.packSha256 = StringOrEmpty(element, "pack_sha256");
    entry.packSignatureAlg = StringOrEmpty(element, "pack_signature_alg");
    entry.packSignature = StringOrEmpty(element, "pack_signature");
    if (element["pack_descriptor"].isObject()) {
        Json::StreamWriterBuilder writer;
        writer["indentation"] = "";
        writer["emitUTF8"] = true;
        entry.packDescriptor = Json::writeString(writer, element["pack_descriptor"]);
    }
    entry.packSize = IntegerOrZero(element, "pack_size");
    // A missing kind means "installer"; another value is kept as written, since no list of kinds
    // is enforced here.
    entry.installKind = StringOrEmpty(element, "install_kind");
    if (entry.installKind.empty())
        entry.installKind = "installer";
    if (element["package_files"].isArray())
        for (const Json::Value& file : element["package_files"]) {
            if (!file.isObject())
                continue;
            CatalogPackageFile packageFile{StringOrEmpty(file, "path"), StringOrEmpty(file, "url"),
                                           StringOrEmpty(file, "sha256"), IntegerOrZero(file, "size")};
            if (!packageFile.path.empty() && !packageFile.url.empty() && !packageFile.sha256.empty())
                entry.packageFiles.push_back(std::move(packageFile));
        }
    return entry;
}

// More than 200 elements refuse the list whole instead of cutting it short, before entries is
// touched. Elements that ReadEntry refuses are skipped: 200 elements with 3 bad ones give 197
// entries, in list order. Two entries of the same name both stay.
bool ReadEntries(const Json::Value& plugins, std::vector<CatalogEntry>& entries) {
    if (!plugins.isArray() || plugins.size() > kCatalogEntryLimit)
        return false;
    entries.clear();
    for (const Json::Value& element : plugins)
        if (std::optional<CatalogEntry> entry = ReadEntry(element))
            entries.push_back(std::move(*entry));
    return true;
}

CatalogResult Failed(std::string error) {
    CatalogResult result;
    result.error = std::move(error);
    return result;
}

}  // namespace

// Tries the form with a fraction first, then the one without. "%n" notes how many characters were
// read, so endsAtZ can insist that just a Z follows: "2024-05-01T12:00:00.5Z" reads 21 of its 22
// characters and gives 5 ms, while an offset such as "+01:00" is refused.
std::optional<int64_t> ParseCatalogTime(const std::string& text) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, millisecond = 0, used = 0;
    const char* data = text.c_str();
    const auto endsAtZ = [&] { return text.size() == static_cast<size_t>(used) + 1 && text.back() == 'Z'; };
    bool read = std::sscanf(data, "%4d-%2d-%2dT%2d:%2d:%2d.%d%n", &year, &month, &day, &hour, &minute, &second,
                            &millisecond, &used) == 7 &&
                endsAtZ();
    // The first scan may have read a fraction before failing at the end, so its leftovers are
    // cleared before the second.
    if (!read) {
        millisecond = 0;
        used = 0;
        read =
            std::sscanf(data, "%4d-%2d-%2dT%2d:%2d:%2d%n", &year, &month, &day, &hour, &minute, &second, &used) == 6 &&
            endsAtZ();
    }
    if (!read)
        return std::nullopt;
    // "%2d" also reads a sign, so "-1" can arrive as an hour; hence the checks below zero. A leap
    // second written as 60 is refused.
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 59 || millisecond < 0 ||
        millisecond >= 1000 || year < 1601 || hour < 0 || minute < 0 || second < 0)
        return std::nullopt;
    tm fields{};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    // timegm reads the fields as UTC, where mktime would use the local zone. It also rewrites them
    // in place, which the next check relies on: 2023-02-30 becomes March 2, so day and month no
    // longer match.
    const time_t seconds = timegm(&fields);
    // A day the month does not have comes back normalised into the next month.
    if (fields.tm_mday != day || fields.tm_mon != month - 1)
        return std::nullopt;
    return static_cast<int64_t>(seconds) * 1000 + millisecond;
}

bool IsValidCatalogName(const std::string& name) {
    if (name.empty() || name.size() > kNameLimit)
        return false;
    for (const char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '.' || c == '_';
        if (!plain)
            return false;
    }
    return true;
}

bool ParseCatalogBody(const std::string& text, std::vector<CatalogEntry>& entries, std::string& error) {
    error.clear();
    Json::Value body;
    if (!ParseJsonObject(text, body))
        return Fail(error, "The plugin catalog is not a JSON object");
    // The types are tested before the values are read, since jsoncpp throws when asked for, say,
    // an array as a string. A version written as "1" is refused, being text.
    if (!body["kind"].isString() || body["kind"].asString() != "plugin-catalog" || !body["version"].isInt() ||
        body["version"].asInt() != kCatalogVersion)
        return Fail(error, "The plugin catalog is of an unknown kind or version");
    if (!ReadEntries(body["plugins"], entries))
        return Fail(error, "The plugin catalog's list of plugins is not valid");
    return true;
}

// The steps must keep their order: the certificate yields catalogKey, its id is compared with
// catalogKeyId, the signature is checked with that key, and only then is the body parsed. An empty
// catalogKeyId refuses any catalog.
CatalogResult VerifySignedCatalog(const std::string& envelopeText, const std::vector<RootKey>& roots,
                                  const std::string& catalogKeyId, int64_t nowMs) {
    Json::Value envelope;
    if (!ParseJsonObject(envelopeText, envelope))
        return Failed("The plugin catalog answer is not valid JSON");
    const std::string encoded = StringOrEmpty(envelope, "catalog_bytes");
    if (encoded.empty())
        return Failed("The plugin catalog holds no catalog");
    std::vector<uint8_t> bytes;
    if (!Base64UrlDecode(encoded, bytes) || bytes.empty())
        return Failed("The plugin catalog cannot be decoded");
    if (AsciiLower(StringOrEmpty(envelope, "signature_alg")) != "ed25519")
        return Failed("The plugin catalog is not signed");
    const std::string signatureText = StringOrEmpty(envelope, "signature");
    if (signatureText.empty())
        return Failed("The plugin catalog's signature is missing");
    const Json::Value& certificate = envelope["certificate"];
    if (!certificate.isObject())
        return Failed("The plugin catalog's certificate is missing");
    Signature signature;
    if (!DecodeSignatureText(signatureText, signature))
        return Failed("The plugin catalog's signature is malformed");
    PublicKey catalogKey;
    std::string reason;
    if (!VerifyCertificateWithRoots(certificate, roots, nowMs, catalogKey, reason))
        return Failed("The plugin catalog's certificate does not verify: " + reason);
    // Any publisher the platform certified could sign a list of plugins; only the platform's
    // catalog key says which plugins the platform offers.
    if (catalogKeyId.empty() || PublisherKeyId(catalogKey) != catalogKeyId)
        return Failed("The plugin catalog is not signed with the platform's catalog key");
    // The signature covers the decoded bytes as sent, not JSON written anew, so spacing and member
    // order cannot upset it.
    if (!Ed25519VerifyDetached(catalogKey, bytes.data(), bytes.size(), signature))
        return Failed("The plugin catalog's signature does not match");
    const std::string text(bytes.begin(), bytes.end());
    Json::Value body;
    if (!ParseJsonObject(text, body))
        return Failed("The plugin catalog is not a JSON object");
    CatalogResult result;
    // Kept before the checks, so a result refused for its times still carries them.
    result.issuedAt = StringOrEmpty(body, "issued_at");
    result.expiresAt = StringOrEmpty(body, "expires_at");
    const std::optional<int64_t> issued = ParseCatalogTime(result.issuedAt);
    const std::optional<int64_t> expires = ParseCatalogTime(result.expiresAt);
    if (!issued || !expires) {
        result.error = "The plugin catalog's times are not valid";
        return result;
    }
    // With expiry at 10:00:00 the catalog passes up to and including 10:05:00.000. The tolerance
    // does not stretch the catalog's own span: equal issue and expiry times are refused.
    if (*expires <= *issued || nowMs > *expires + kCatalogClockToleranceMs) {
        result.error = "The plugin catalog has expired; check the network and this computer's clock";
        return result;
    }
    if (*issued > nowMs + kCatalogClockToleranceMs) {
        result.error = "The plugin catalog is dated in the future; check this computer's clock";
        return result;
    }
    if (!ParseCatalogBody(text, result.entries, result.error))
        return result;
    result.ok = true;
    PluginLog("[plugin] plugin catalog OK: " + std::to_string(result.entries.size()) + " plugins (expires " +
              result.expiresAt + ")");
    return result;
}

// list only picks the wording of an error. Kind and version are not looked at here; a missing
// "plugins" is an error, while an empty array succeeds with no entries.
CatalogResult ReadPluginList(const std::string& text, CatalogList list) {
    const bool team = list == CatalogList::Team;
    Json::Value body;
    if (!ParseJsonObject(text, body))
        return Failed(team ? "The team plugin list is not valid JSON" : "The private plugin list is not valid JSON");
    CatalogResult result;
    if (!ReadEntries(body["plugins"], result.entries))
        return Failed(team ? "The team plugin list is not valid" : "The private plugin list is not valid");
    result.ok = true;
    return result;
}

// roots, catalogKeyId and nowMs matter only for the public list.
CatalogResult FetchCatalogList(const cloud::RequestContext& context, CatalogList list,
                               const std::vector<RootKey>& roots, const std::string& catalogKeyId, int64_t nowMs) {
    // Indexed by the value of CatalogList, so the order has to stay public, private, team.
    static constexpr int kResources[] = {cloud::ApiClient::kPlugins, cloud::ApiClient::kPluginsPrivate,
                                         cloud::ApiClient::kPluginsTenant};
    std::string response;
    cloud::ApiError error;
    int expired = 0;
    if (!cloud::ApiClient::FetchResource(context, kResources[static_cast<int>(list)], {}, response, &error, &expired) ||
        response.empty()) {
        switch (list) {
        case CatalogList::Public:
            return Failed("The plugin catalog could not be fetched (network, or no service configured)");
        case CatalogList::Private:
            return Failed("Your private plugins could not be fetched (not signed in, or offline)");
        case CatalogList::Team: return Failed("Your team's plugins could not be fetched (not signed in, or offline)");
        }
    }
    return list == CatalogList::Public ? VerifySignedCatalog(response, roots, catalogKeyId, nowMs)
                                       : ReadPluginList(response, list);
}

}  // namespace plugins
