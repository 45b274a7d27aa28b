// The checks a plugin folder passes before its plugin may be used, run where the program
// starts and where it shows what is installed: the user's disabled list, the signature
// self-test, the revocation list, the signed manifest and its publisher's trust, the package
// on disk, the run requirements and the entry file. The self-test and the revocation list
// are read once per set of checks.
//
// The revocation list fails closed: a stored list that cannot be verified refuses every
// plugin until a valid list arrives.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "plugins/PluginManifest.h"
#include "plugins/PublisherCertificate.h"
#include "plugins/PublisherTrustStore.h"
#include "plugins/RevocationList.h"

namespace plugins {

struct PluginVerdict {
    enum class Kind {
        Disabled,    // the user switched it off
        NoManifest,  // a folder without plugin.json is never used
        Refused,     // a check failed; message says which
        TaskPlugin,  // verified task program, run on demand (its package is checked then)
        Ready,       // every check passed
    };
    Kind kind = Kind::Refused;
    std::string message;
    TrustSource source = TrustSource::None;
    PluginManifest manifest;  // filled as far as the manifest check got
    // The manifest or the package failed its check: a backup of the plugin may replace it.
    bool restorable = false;
};

// Where the checks look and what they hold the plugins against.
struct PluginCheckSetting {
    std::filesystem::path stateFolder;  // the disabled list and the revocation list
    std::vector<RootKey> roots;
    std::string catalogKeyId;  // the one key a plugin catalog is read under
    int64_t now = 0;           // certificate time (CertificateTime.h)
    std::string hostVersion;
    TrustStoreFile machineTrust;
    TrustStoreFile userTrust;
};

class PluginChecks {
public:
    // Runs the self-test and reads the revocation list.
    explicit PluginChecks(PluginCheckSetting setting);
    // The checks of this program: its roots, the clock, its version and the user's files.
    static PluginCheckSetting ProgramSetting();

    bool SelfTestPassed() const { return selfTestPassed_; }
    const std::string& SelfTestMessage() const { return selfTestMessage_; }
    RevocationStatus Revocations() const { return revocationStatus_; }
    const std::string& RevocationError() const { return revocationError_; }
    size_t RevocationCount() const { return revocations_.entries.size(); }

    // The verdict on the plugin called name in folder.
    PluginVerdict Check(const std::string& name, const std::filesystem::path& folder) const;
    // Check without the user's disabled list: what a new copy of a plugin must pass before it
    // replaces the installed one, whether or not the user has switched the plugin off.
    PluginVerdict Verify(const std::filesystem::path& folder) const;

private:
    PluginCheckSetting setting_;
    bool selfTestPassed_ = false;
    std::string selfTestMessage_;
    RevocationStatus revocationStatus_ = RevocationStatus::NoList;
    std::string revocationError_;
    RevocationList revocations_;
};

}  // namespace plugins
