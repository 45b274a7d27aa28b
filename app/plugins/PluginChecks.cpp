/*
 * Decides for one plugin folder whether it is ready to load, and if not, why. The constructor runs
 * the signature self-test and loads the revocation list once; Check and Verify then use those
 * stored results for each folder. Verify goes from the manifest's signature through revocation,
 * class and user trust to the files and the run requirements, and returns at the first step that
 * settles the verdict. Later steps rely on the manifest that earlier ones have verified.
 */
#include "plugins/PluginChecks.h"

#include <system_error>

#include "plugins/CertificateTime.h"
#include "plugins/PackageCheck.h"
#include "plugins/PluginFolders.h"
#include "plugins/PluginListFiles.h"
#include "plugins/RunRequirements.h"
#include "plugins/SignatureSelfTest.h"
#include "base/values/AppVersion.h"

namespace plugins {

namespace {

namespace fs = std::filesystem;

// partial is a reference, so std::move(verdict) in a call moves nothing until this body runs;
// arguments that read verdict.manifest or verdict.source in the same call still see them whole.
// Taking partial by value would break that.
PluginVerdict Verdict(PluginVerdict::Kind kind, std::string message, PluginVerdict&& partial = {}) {
    partial.kind = kind;
    partial.message = std::move(message);
    return std::move(partial);
}

}  // namespace

PluginCheckSetting PluginChecks::ProgramSetting() {
    // The values are matched by position, so their order must follow the fields of
    // PluginCheckSetting.
    return PluginCheckSetting{GetPluginStateFolder(),
                              PlatformRootKeys(),
                              PlatformCatalogKeyId(),
                              CurrentCertificateTime(),
                              GetAppVersionString(true).toStdString(),
                              MachineTrustStore(),
                              UserTrustStore()};
}

PluginChecks::PluginChecks(PluginCheckSetting setting) : setting_(std::move(setting)) {
    // A failure is only stored here; Verify turns it into a refusal for each folder that has a
    // plugin.json.
    selfTestPassed_ = SignatureSelfTest(selfTestMessage_);
    const fs::path listPath =
        setting_.stateFolder.empty() ? fs::path() : setting_.stateFolder / "plugin-revocations.json";
    // Without a state folder the status is NoList, which does not block plugins; Invalid makes
    // Verify refuse them.
    revocationStatus_ = listPath.empty() ? RevocationStatus::NoList
                                         : LoadRevocationList(listPath, setting_.roots, revocations_, revocationError_);
}

PluginVerdict PluginChecks::Check(const std::string& name, const fs::path& folder) const {
    using Kind = PluginVerdict::Kind;
    // Tested first, so a disabled plugin is reported as such without its files being read.
    if (IsPluginDisabled(setting_.stateFolder, name))
        return Verdict(Kind::Disabled, "disabled by the user");
    return Verify(folder);
}

PluginVerdict PluginChecks::Verify(const fs::path& folder) const {
    using Kind = PluginVerdict::Kind;
    std::error_code error;
    if (fs::is_symlink(fs::symlink_status(folder, error)))
        return Verdict(Kind::Refused, "the plugin folder is a link");
    // This precedes the self-test and revocation results, so a folder without a manifest gets
    // NoManifest even when those have failed.
    if (!fs::exists(fs::symlink_status(folder / "plugin.json", error)))
        return Verdict(Kind::NoManifest, "no plugin.json: a plugin without a signed manifest is never loaded");
    if (!selfTestPassed_)
        return Verdict(Kind::Refused, "the signature self-test failed: " + selfTestMessage_);
    if (revocationStatus_ == RevocationStatus::Invalid)
        return Verdict(Kind::Refused, "the revocation list cannot be verified: " + revocationError_);

    PluginVerdict verdict;
    const TrustLookupFn lookup = [this](const std::string& keyId, PublicKey& key) {
        return LookupTrustedPublisher(setting_.machineTrust, setting_.userTrust, keyId, key);
    };
    const CertificateVerifierFn certificates = [this](const Json::Value& certificate, PublicKey& key,
                                                      std::string& text) {
        return VerifyCertificateWithRoots(certificate, setting_.roots, setting_.now, key, text);
    };
    std::string message;
    // restorable stays true only for refusals over the manifest or the package files. It is set
    // before the manifest check so that its refusal carries it, cleared once the manifest passes,
    // and set again if the files do not match.
    verdict.restorable = true;
    if (!ManifestVerifier(folder, lookup, certificates, verdict.manifest, message, &verdict.source))
        return Verdict(Kind::Refused, "manifest check failed: " + message, std::move(verdict));
    verdict.restorable = false;
    const PluginManifest& manifest = verdict.manifest;
    std::string reason;
    // Revocation is tested before the class, so it applies to task plugins as well.
    if (revocationStatus_ == RevocationStatus::Loaded && IsRevoked(revocations_, manifest, reason))
        return Verdict(Kind::Refused, "revoked by the platform: " + reason, std::move(verdict));
    // Class "B" ends here: its verdict rests on the manifest and revocation, and the steps below
    // are for class "A".
    if (manifest.pluginClass == "B")
        return Verdict(Kind::TaskPlugin, "a task plugin, started on demand", std::move(verdict));
    if (manifest.pluginClass != "A")
        return Verdict(Kind::Refused, "unknown plugin class " + manifest.pluginClass, std::move(verdict));
    // The class limit applies to keys from the user's trust file; other sources skip it.
    if (verdict.source == TrustSource::User &&
        !TrustFileCoversClass(setting_.userTrust, manifest.publisherKeyId, manifest.pluginClass))
        return Verdict(Kind::Refused, "the user trusts this publisher for task plugins only", std::move(verdict));
    // The second check runs only if the first passes, so message belongs to the one that failed.
    if (!CheckPackageFiles(folder, manifest, message) || !CheckPackageTree(folder, manifest, message)) {
        verdict.restorable = true;
        return Verdict(Kind::Refused, "package check failed: " + message, std::move(verdict));
    }
    if (!CheckRunRequirements(manifest, setting_.hostVersion, message))
        return Verdict(Kind::Refused, "cannot run here: " + message, std::move(verdict));
    const std::optional<fs::path> entry = ManifestPathInFolder(folder, manifest.entryDll);
    // The status is taken without following links, so an entry that is itself a link is refused.
    if (!entry || !fs::is_regular_file(fs::symlink_status(*entry, error)))
        return Verdict(Kind::Refused, "its entry library is missing: " + manifest.entryDll, std::move(verdict));
    return Verdict(Kind::Ready, std::string("verified (publisher key from ") + TrustSourceName(verdict.source) + ")",
                   std::move(verdict));
}

}  // namespace plugins
