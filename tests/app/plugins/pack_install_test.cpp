// Installing plugins from installer packs: a pack is a tar archive of the plugin folder,
// unpacked into a staging folder and checked like an installed plugin before it replaces the
// installed copy. Every hostile pack is refused and leaves the installed files byte for byte
// as they were.
#include <gtest/gtest.h>

#include <archive.h>
#include <archive_entry.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <json/reader.h>
#include <json/writer.h>

#include "plugins/FileDigest.h"
#include "plugins/PluginInstallState.h"
#include "plugins/PublisherTrustStore.h"
#include "plugins/RunRequirements.h"
#include "plugins/install/PackArchive.h"
#include "plugins/install/PackInstall.h"
#include "plugins/install/PluginInstaller.h"
#include "support/loopback_service.h"
#include "support/test_env.h"
#include "support/tool_run.h"
#include "test_signer.h"

namespace {

namespace fs = std::filesystem;
using plugins_test::MakeCertificate;
using plugins_test::Now;
using plugins_test::OneLineText;
using plugins_test::TestKey;

// The id written into the manifest of each sample package, whatever id the pack is stored under.
const std::string kId = "sample-plugin";
const std::string kCatalogPath = "/api/v1/client/plugins";

// The session token is left empty, so requests made with this context have none to send.
cloud::RequestContext ServiceAt(const pelcaro_test::LoopbackService& service) {
    return {QString::fromStdString(service.BaseUrl()), QString(), QStringLiteral("1.0.0.0001"), QStringLiteral("linux"),
            5000};
}

// A catalog entry of the plugin id whose pack the publisher of keyId signs; without a key id,
// one that names no pack.
Json::Value CatalogEntryOf(const std::string& id, const std::string& keyId) {
    Json::Value entry(Json::objectValue);
    entry["name"] = id;
    entry["version"] = "2.0.0";
    // The check keeps the descriptor out of the entry altogether; with an empty key id the
    // assignment would still create the nested members.
    if (!keyId.empty())
        entry["pack_descriptor"]["publisher"]["key_id"] = keyId;
    return entry;
}

// One archive member, described freely enough to build packs that an ordinary tar tool would not
// make. The default arguments make a path and its bytes a regular file with mode 0644. A link
// target on any type other than AE_IFLNK turns the member into a hard link.
struct TarMember {
    TarMember(std::string path, std::string bytes, mode_t type = AE_IFREG, mode_t perm = 0644, std::string link = {})
        : path(std::move(path)), bytes(std::move(bytes)), type(type), perm(perm), link(std::move(link)) {}

    std::string path;
    std::string bytes;
    mode_t type;
    mode_t perm;
    std::string link;  // the target of a symbolic or hard link
};

// Writes the members in the given order and with their paths as given, so that names such as
// "../escaped.txt" reach the code under test. It returns void for the ASSERT macros, which leave
// only this helper when they fail.
void WriteTar(const fs::path& path, const std::vector<TarMember>& members) {
    archive* writer = archive_write_new();
    ASSERT_EQ(archive_write_set_format_pax_restricted(writer), ARCHIVE_OK);
    ASSERT_EQ(archive_write_open_filename(writer, path.c_str()), ARCHIVE_OK);
    for (const TarMember& member : members) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, member.path.c_str());
        archive_entry_set_filetype(entry, member.type);
        archive_entry_set_perm(entry, member.perm);
        // The tar header carries the size, so it must be set before the header is written.
        // Folders, links and devices get 0 because no data follows them.
        archive_entry_set_size(entry, member.type == AE_IFREG ? static_cast<la_int64_t>(member.bytes.size()) : 0);
        // A symbolic link is a type of its own, while a hard link is an ordinary entry that names
        // another member. "bin/second.so" of type AE_IFREG with the link "bin/sample.so" therefore
        // takes the second branch.
        if (member.type == AE_IFLNK)
            archive_entry_set_symlink(entry, member.link.c_str());
        else if (!member.link.empty())
            archive_entry_set_hardlink(entry, member.link.c_str());
        // A character device entry also needs a device number, which the header stores beside the
        // type.
        if (member.type == AE_IFCHR)
            archive_entry_set_rdev(entry, makedev(1, 3));
        ASSERT_EQ(archive_write_header(writer, entry), ARCHIVE_OK) << member.path;
        if (member.type == AE_IFREG && !member.bytes.empty())
            archive_write_data(writer, member.bytes.data(), member.bytes.size());
        archive_entry_free(entry);
    }
    // Closing writes the end of the archive and flushes the file. It has to happen before the
    // caller computes the digest of the pack.
    archive_write_close(writer);
    archive_write_free(writer);
}

// Every file below folder with its SHA-256, and every folder, by relative path.
std::map<std::string, std::string> TreeDigests(const fs::path& folder) {
    std::map<std::string, std::string> digests;
    // The overloads with an error code do not throw: a folder that cannot be opened gives the end
    // iterator and so an empty map.
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(folder, error); it != fs::recursive_directory_iterator();
         it.increment(error)) {
        const std::string relative = fs::relative(it->path(), folder).string();
        // The link test comes first because is_directory follows links; a link to a folder would
        // otherwise be taken for a folder. Permissions are not part of the result, so a change of
        // mode alone goes unnoticed here.
        digests[relative] = it->is_symlink() ? "link" : it->is_directory() ? "folder" : plugins::FileSha256Hex(*it);
    }
    return digests;
}

// What a pack of the sample plugin is made of, and what its offer says.
struct PackRecipe {
    // Like the other setters it returns the recipe itself, so that a case can be written as one
    // chained expression.
    PackRecipe& Version(std::string text) {
        version = std::move(text);
        return *this;
    }
    PackRecipe& Offered(std::string text) {
        offeredVersion = std::move(text);
        return *this;
    }
    // Keeps the address of the key, not a copy. The key must outlive the recipe, which holds for
    // the keys of the fixture.
    PackRecipe& ManifestSigner(const TestKey& key) {
        manifestSigner = &key;
        return *this;
    }
    PackRecipe& PackSigner(const TestKey& key) {
        packSigner = &key;
        return *this;
    }
    // The member goes into the archive only. The manifest is made without it, so even a harmless
    // extra file makes the pack differ from its manifest.
    PackRecipe& Extra(TarMember member) {
        extra.push_back(std::move(member));
        return *this;
    }

    std::string version = "2.0.0";
    std::string offeredVersion;  // empty: the version
    // Null here or for the pack signer means the fixture's trusted publisher. The two are separate
    // because the manifest inside the pack and the offer beside it carry their own signatures.
    const TestKey* manifestSigner = nullptr;
    const TestKey* packSigner = nullptr;
    std::vector<TarMember> extra;
};

// Sets up a complete installation in a temporary folder. StorePack leaves a pack and its signed
// offer in the packs folder, Install or a PluginInstaller brings it into programPlugins, and
// Record reads back the stored state. TakeOffer turns a stored pack into one that has yet to be
// downloaded.
class PackInstall : public ::testing::Test {
protected:
    void SetUp() override {
        base = pelcaro_test::NewTempFolder("pack-install");
        state = base / "state";
        packs = state / "plugin-packs";
        programPlugins = base / "program" / "plugins";
        fs::create_directories(packs);
        fs::create_directories(programPlugins);
        setting = plugins_test::TrustingCheckSetting(state, root, publisher);
        // The catalog key is named apart from the trusted publishers, so a publisher's valid
        // certificate does not entitle it to sign the catalog.
        setting.catalogKeyId = catalogKey.KeyId();
        setting.now = Now();
    }

    // The service's catalog, signed with the catalog key, lists plugins (an array).
    void ServeCatalog(pelcaro_test::LoopbackService& service, const Json::Value& plugins) const {
        const Json::Value certificate =
            MakeCertificate(root, catalogKey, "2026-01-01T00:00:00.000Z", "2027-01-01T00:00:00.000Z");
        service.Set("GET", kCatalogPath,
                    {200, "application/json",
                     plugins_test::SignedCatalog(plugins_test::CatalogBody(plugins), catalogKey, certificate)});
    }

    // Writes the pack and the offer it answers into the packs folder.
    void StorePack(const PackRecipe& recipe, const std::string& id = kId) {
        // The counter gives each call a folder of its own (source-1, source-2 and so on), so files
        // of one version cannot slip into the next.
        const fs::path source = base / ("source-" + std::to_string(++made));
        fs::create_directories(source);
        // The version and build signature are set through the callback so that they are part of
        // the manifest that gets signed. The package is always made for kId, even when the pack is
        // stored under another id.
        const fs::path folder = plugins_test::MakeSignedPackage(
            source, kId, recipe.manifestSigner ? *recipe.manifestSigner : publisher, [&](Json::Value& m) {
                m["version"] = recipe.version;
                m["build_signature"] = plugins::kHostBuildSignature;
            });
        // The docs folder has no member of its own, unlike bin, so unpacking has to create it for
        // docs/readme.txt.
        std::vector<TarMember> members{
            {"bin", "", AE_IFDIR, 0755},
            {"bin/sample.so", pelcaro_test::ReadFile(folder / "bin/sample.so"), AE_IFREG, 0755},
            {"docs/readme.txt", pelcaro_test::ReadFile(folder / "docs/readme.txt")},
            {"plugin.json", pelcaro_test::ReadFile(folder / "plugin.json")}};
        members.insert(members.end(), recipe.extra.begin(), recipe.extra.end());
        const fs::path pack = plugins::PackPathFor(packs, id);
        WriteTar(pack, members);
        // The digest is taken from the finished archive, which ties the offer to exactly these
        // bytes; a test that overwrites the pack afterwards breaks that tie.
        WriteOffer(id, recipe, plugins::FileSha256Hex(pack));
    }

    // Writes the request file that accompanies a pack. The version and digest appear both in the
    // signed descriptor and in the request around it, from the same variables, so the two agree.
    void WriteOffer(const std::string& id, const PackRecipe& recipe, const std::string& digest) {
        const std::string version = recipe.offeredVersion.empty() ? recipe.version : recipe.offeredVersion;
        Json::Value descriptor(Json::objectValue);
        descriptor["name"] = id;
        descriptor["version"] = version;
        descriptor["pack_sha256"] = digest;
        const TestKey& signer = recipe.packSigner ? *recipe.packSigner : publisher;
        descriptor["publisher"]["key_id"] = signer.KeyId();
        // Whichever key signs gets a certificate from the root, the stranger included. A refusal
        // of the stranger is therefore about trust or the wrong publisher, not about a missing
        // certificate.
        descriptor["publisher"]["certificate"] =
            MakeCertificate(root, signer, "2026-01-01T00:00:00.000Z", "2027-01-01T00:00:00.000Z");
        // Signing adds the signature to the value it is given. A copy is signed so that the
        // descriptor stored in the request stays as it was when signed, with the signature beside
        // it.
        Json::Value signedCopy = descriptor;
        signer.Sign(signedCopy);
        Json::Value request(Json::objectValue);
        request["name"] = id;
        request["version"] = version;
        request["alg"] = "ed25519";
        request["signature"] = signedCopy["signature"];
        request["pack_sha256"] = digest;
        request["descriptor"] = descriptor;
        request["pack"] = plugins::PackPathFor(packs, id).string();
        pelcaro_test::WriteFile(plugins::PackRequestPathFor(packs, id), OneLineText(request));
    }

    // The offer of the pack stored last, served at packFile; the pack itself leaves the packs
    // folder, as before a download.
    plugins::PluginOffer TakeOffer(const std::string& packFile) {
        Json::Value request;
        std::string error;
        const std::string text = pelcaro_test::ReadFile(plugins::PackRequestPathFor(packs, kId));
        std::unique_ptr<Json::CharReader>(Json::CharReaderBuilder().newCharReader())
            ->parse(text.data(), text.data() + text.size(), &request, &error);
        // The bytes are read before the file is removed, as the test serves them from its loopback
        // service later.
        packBytes = pelcaro_test::ReadFile(plugins::PackPathFor(packs, kId));
        // With pack and request gone the packs folder is empty again, which lets a test prove by
        // is_empty that a failed download left nothing.
        fs::remove(plugins::PackPathFor(packs, kId));
        fs::remove(plugins::PackRequestPathFor(packs, kId));
        // The values are matched to the fields of the offer by position, so their order must
        // follow the declaration of PluginOffer.
        return {kId,
                "Sample",
                request["version"].asString(),
                packFile,
                request["pack_sha256"].asString(),
                request["alg"].asString(),
                request["signature"].asString(),
                OneLineText(request["descriptor"]),
                plugins::FileSha256Hex(programPlugins / "none"),
                "",
                0};
    }

    // Built from the current values of the members on each call, so a test that changes
    // programPlugins must do so before asking for the installer.
    plugins::PluginInstaller Installer() const {
        return plugins::PluginInstaller({state, packs, programPlugins, base / "user-plugins"}, setting);
    }

    // Loads the file anew each time and so shows what was really saved, not what an installer
    // still holds in memory.
    plugins::PluginStateRecord Record(const std::string& id = kId) const {
        plugins::PluginInstallState stored;
        stored.Load(state / "plugins.state.json");
        return stored.Get(id);
    }

    // Installs straight from the packs folder, without the pending records that PluginInstaller
    // keeps. The message is filled on refusal and is what the tests search.
    bool Install(std::string& message, const plugins::PackLimits& limits = plugins::PackLimits(),
                 const std::string& id = kId) {
        return plugins::InstallPluginPack(id, packs, programPlugins, setting, message, limits);
    }

    // The root certifies the others; the publisher is trusted from the start; the stranger is
    // certified but not trusted; the catalog key signs the catalog alone.
    const TestKey root{1}, publisher{2}, stranger{3}, catalogKey{4};
    fs::path base, state, packs, programPlugins;
    plugins::PluginCheckSetting setting;
    int made = 0;
    // Filled by TakeOffer with the last stored pack, so it must be called before a route serves
    // these bytes.
    std::string packBytes;
};

// Installs version 1, has a faulty version 2 refused, then installs a good version 2 over it. What
// ends up on disk is compared with the listing of the tar tool as well as with fixed text.
TEST_F(PackInstall, UnpacksExactlyThePackAndReplacesTheOldVersion) {
    std::string message;
    StorePack(PackRecipe().Version("1.0.0"));
    ASSERT_TRUE(Install(message)) << message;
    StorePack(PackRecipe().Extra({"docs/changes.txt", "new in 2"}));
    // The manifest does not list the new file: the pack is refused, version 1 stays.
    EXPECT_FALSE(Install(message));
    EXPECT_NE(message.find("a file that the manifest does not list"), std::string::npos) << message;
    // Checks the version in the installed manifest, since a refused update must leave the old copy
    // in use.
    EXPECT_NE(pelcaro_test::ReadFile(programPlugins / kId / "plugin.json").find("\"1.0.0\""), std::string::npos);

    StorePack(PackRecipe());
    ASSERT_TRUE(Install(message)) << message;
    EXPECT_NE(pelcaro_test::ReadFile(programPlugins / kId / "plugin.json").find("\"2.0.0\""), std::string::npos);
    // What is on disk is what an independent reader lists in the pack, nothing more.
    std::string listing;
    ASSERT_EQ(pelcaro_test::RunTool({"tar", "-tf", plugins::PackPathFor(packs, kId).string()}, &listing), 0);
    std::istringstream listed(listing);
    std::vector<std::string> entries;
    for (std::string entry; std::getline(listed, entry);)
        entries.push_back(entry);
    // The tool lists members in archive order, whereas the map from TreeDigests is sorted by path.
    // Sorting makes the text independent of the order in which the pack was written.
    std::sort(entries.begin(), entries.end());
    listing.clear();
    for (const std::string& entry : entries)
        listing += entry + "\n";
    std::string installed;
    // Folders get a trailing slash, as tar prints them, so the two texts can be read side by side.
    for (const auto& [path, digest] : TreeDigests(programPlugins / kId))
        installed += (digest == "folder" ? path + "/" : path) + "\n";
    // The installed tree has one line more than the pack lists: "docs/", created for the readme
    // inside it.
    EXPECT_EQ(installed, "bin/\nbin/sample.so\ndocs/\ndocs/readme.txt\nplugin.json\n");
    EXPECT_EQ(listing, "bin/\nbin/sample.so\ndocs/readme.txt\nplugin.json\n");
    EXPECT_EQ(pelcaro_test::ReadFile(programPlugins / kId / "bin/sample.so"), "library bytes");
    struct stat info {};
    ASSERT_EQ(::stat((programPlugins / kId / "bin/sample.so").c_str(), &info), 0);
    // The mask keeps the permission, set-id and sticky bits and drops the file type, so the
    // library must have exactly the mode its member carried.
    EXPECT_EQ(info.st_mode & 07777, 0755u);
    // Nothing of the staging is left beside the plugin.
    EXPECT_EQ(TreeDigests(programPlugins).count(kId), 1u);
    // Any entry with another name would be a staging folder or an old copy left behind.
    for (const auto& entry : fs::directory_iterator(programPlugins))
        EXPECT_EQ(entry.path().filename(), kId);
}

// Runs each hostile pack against the same installed version 1. The cases share one installation,
// which works only because each must leave it unchanged.
TEST_F(PackInstall, HostilePacksAreRefusedAndLeaveTheInstalledPluginAsItWas) {
    std::string message;
    StorePack(PackRecipe().Version("1.0.0"));
    ASSERT_TRUE(Install(message)) << message;
    const std::map<std::string, std::string> before = TreeDigests(programPlugins);

    // The refusal is a part of the expected message, so a pack refused for the wrong reason fails
    // too. The hook runs once pack and offer are written and can spoil them or change the
    // surroundings. The id is the one passed to Install; the pack itself is stored under kId.
    struct HostileCase {
        const char* name;
        PackRecipe recipe;
        const char* refusal;
        plugins::PackLimits limits;
        std::function<void()> afterStoring;
        std::string id;
    };
    // The oversized case lowers only the limit for a single file, to 8 bytes, which the 13 bytes
    // of "library bytes" exceed.
    const plugins::PackLimits usual;
    const std::function<void()> nothing = [] {};
    const HostileCase cases[] = {
        {"member climbing out", PackRecipe().Extra({"../escaped.txt", "x"}), "leaving the plugin folder", usual,
         nothing, kId},
        {"member climbing out midway", PackRecipe().Extra({"bin/../../escaped.txt", "x"}), "leaving the plugin folder",
         usual, nothing, kId},
        {"absolute member", PackRecipe().Extra({"/tmp/pelcaro-escaped.txt", "x"}), "absolute path", usual, nothing,
         kId},
        {"symbolic link", PackRecipe().Extra({"bin/passwd", "", AE_IFLNK, 0777, "/etc/passwd"}), "holds a link", usual,
         nothing, kId},
        {"hard link", PackRecipe().Extra({"bin/second.so", "", AE_IFREG, 0644, "bin/sample.so"}), "holds a link", usual,
         nothing, kId},
        {"set-user-id file", PackRecipe().Extra({"bin/helper", "#!/bin/sh\n", AE_IFREG, 04755}), "set-id bits", usual,
         nothing, kId},
        {"set-group-id folder", PackRecipe().Extra({"shared", "", AE_IFDIR, 02755}), "set-id bits", usual, nothing,
         kId},
        {"device", PackRecipe().Extra({"bin/null", "", AE_IFCHR, 0666}), "device or special file", usual, nothing, kId},
        {"oversized member", PackRecipe(), "oversized file", plugins::PackLimits{8, usual.totalBytes, usual.members},
         nothing, kId},
        {"pack signed by another publisher", PackRecipe().PackSigner(stranger), "another publisher", usual, nothing,
         kId},
        {"plugin signed by an untrusted publisher", PackRecipe().ManifestSigner(stranger), "fails its check", usual,
         nothing, kId},
        {"version other than offered", PackRecipe().Version("3.0.0").Offered("2.0.0"), "not the offered 2.0.0", usual,
         nothing, kId},
        {"member listed twice", PackRecipe().Extra({"docs/readme.txt", "other"}), "a second copy", usual, nothing, kId},
        {"revoked plugin", PackRecipe(), "revoked", usual,
         [&] {
             // The list is signed by the real root and names the sample plugin, so an otherwise
             // good pack is refused for the revocation alone.
             pelcaro_test::WriteFile(state / "plugin-revocations.json", plugins_test::SignedRevocationList(root, kId));
         },
         kId},
        {"pack changed after its offer", PackRecipe(), "fails its check", usual,
         [&] { pelcaro_test::WriteFile(plugins::PackPathFor(packs, kId), "not the pack that was offered"); }, kId},
        {"id climbing out", PackRecipe(), "not valid", usual, nothing, ".."},
        // Last: from here on the stranger is a publisher the user trusts.
        {"update from another certified publisher", PackRecipe().ManifestSigner(stranger).PackSigner(stranger),
         "an update must come from that publisher", usual,
         [&] {
             // Trusting the stranger removes the earlier ground for refusal, so what remains is
             // the rule that an update has to come from the publisher of the installed copy. The
             // trust is not undone, and any case placed after this one would run with it.
             std::string trusted;
             ASSERT_TRUE(
                 plugins::AddUserPublisher(setting.userTrust, stranger.KeyId(), stranger.PublicKeyText(), "", trusted))
                 << trusted;
         },
         kId},
    };
    for (const HostileCase& c : cases) {
        // Clears the revocation list of an earlier case, which would otherwise refuse the packs
        // that follow for the wrong reason. Removing a file that does not exist is no error.
        fs::remove(state / "plugin-revocations.json");
        StorePack(c.recipe);
        // Has to follow StorePack, which would overwrite a pack that the hook has changed.
        c.afterStoring();
        EXPECT_FALSE(Install(message, c.limits, c.id)) << c.name;
        EXPECT_NE(message.find(c.refusal), std::string::npos) << c.name << ": " << message;
        // The snapshot covers the whole plugins folder, so a forgotten staging folder fails the
        // comparison just as a changed file does.
        EXPECT_EQ(TreeDigests(programPlugins), before) << c.name;
        // The paths here and below are outside the plugin's own folder, where the members that
        // climb out or name an absolute path might land.
        EXPECT_FALSE(fs::exists(base / "escaped.txt")) << c.name;
        EXPECT_FALSE(fs::exists(programPlugins / "escaped.txt")) << c.name;
        EXPECT_FALSE(fs::exists("/tmp/pelcaro-escaped.txt")) << c.name;
    }
}

TEST(PackArchive, AcceptsDotPrefixesAndRefusesWhatIsNotATar) {
    const fs::path folder = pelcaro_test::NewTempFolder("pack-archive");
    // Folder "a" is not listed, so extraction must create it besides dropping the "./" from the
    // names.
    WriteTar(folder / "dotted.tar", {{"./", "", AE_IFDIR, 0755}, {"./a/b.txt", "b"}});
    fs::create_directories(folder / "out");
    std::string message;
    ASSERT_TRUE(plugins::ExtractPluginPack(folder / "dotted.tar", folder / "out", {}, message)) << message;
    EXPECT_EQ(pelcaro_test::ReadFile(folder / "out/a/b.txt"), "b");

    pelcaro_test::WriteFile(folder / "text.tar", "#!/bin/sh\nrm -rf /\n");
    // A folder of its own, since the first one already holds the unpacked file and could not show
    // that nothing was written.
    fs::create_directories(folder / "out2");
    EXPECT_FALSE(plugins::ExtractPluginPack(folder / "text.tar", folder / "out2", {}, message));
    EXPECT_TRUE(fs::is_empty(folder / "out2"));
}

// Goes the whole way: download, arguments for the relauncher, install run, and the check at the
// next start. Each step finds its input in what the one before it left on disk.
TEST_F(PackInstall, APackFetchedFromTheServiceIsInstalledByTheInstallRunAndCheckedAtTheNextStart) {
    pelcaro_test::LoopbackService service;
    StorePack(PackRecipe());
    // Removes the stored pack, so the pack installed later can only be the downloaded one.
    const plugins::PluginOffer offer = TakeOffer("/client/plugins/packs/sample-plugin.tar");
    service.Set("GET", offer.packFile, {200, "application/x-tar", packBytes});
    // The catalog may be empty but must be readable: a plugin it does not list is let through,
    // while a missing catalog would stop the first install.
    ServeCatalog(service, Json::Value(Json::arrayValue));
    plugins::PluginInstaller installer = Installer();
    std::string error;
    ASSERT_TRUE(installer.DownloadInstallerPack(offer, ServiceAt(service), {}, error)) << error;
    // Asserted and not merely expected, because the next line reads element 0.
    ASSERT_EQ(service.RequestsTo(offer.packFile).size(), 1u);
    EXPECT_FALSE(service.RequestsTo(offer.packFile)[0].HasHeader("Authorization"));
    EXPECT_EQ(Record().pending.packPath, plugins::PackPathFor(packs, kId).string());
    // The number passed in comes back as text after the switch, followed by the ids of the pending
    // packs.
    EXPECT_EQ(installer.RelauncherArguments(77), (std::vector<std::string>{"-plugininstall", "77", kId}));

    // The result counts the packs that failed, so 0 means that everything was installed.
    EXPECT_EQ(installer.InstallPendingPacks({kId}), 0);
    EXPECT_EQ(installer.CheckLastInstallResult(1000), std::vector<std::string>());
    // Read after the result check, so it shows the final state: the version is recorded, nothing
    // is pending and the pack is gone.
    const plugins::PluginStateRecord record = Record();
    EXPECT_EQ(record.installedVersion, "2.0.0");
    EXPECT_FALSE(record.pending.IsPending());
    EXPECT_FALSE(fs::exists(plugins::PackPathFor(packs, kId)));
    EXPECT_EQ(pelcaro_test::ReadFile(programPlugins / kId / "bin/sample.so"), "library bytes");
}

// Alters one field of a good offer at a time. The second service holds the same valid bytes, so a
// request that strays there would succeed, and its empty request log proves that none did.
TEST_F(PackInstall, OnlyPacksOnTheServiceThatMatchTheirOfferAreKept) {
    pelcaro_test::LoopbackService service, elsewhere;
    StorePack(PackRecipe());
    const plugins::PluginOffer good = TakeOffer("/client/plugins/packs/sample-plugin.tar");
    service.Set("GET", good.packFile, {200, "application/x-tar", packBytes});
    service.Set("GET", "/moved", {302, "text/plain", "", {{"Location", elsewhere.BaseUrl() + "/pack"}}});
    elsewhere.Set("GET", "/pack", {200, "application/x-tar", packBytes});
    // Cuts off the scheme and keeps host and port, which the cases need to build misleading paths.
    const std::string elsewhereHost = elsewhere.BaseUrl().substr(std::string("http://").size());

    struct OfferCase {
        const char* name;
        std::function<void(plugins::PluginOffer&)> edit;
        const char* error;
    };
    const OfferCase cases[] = {
        {"host after an at sign", [&](auto& o) { o.packFile = "@" + elsewhereHost + "/pack"; }, "outside the service"},
        {"host after two slashes", [&](auto& o) { o.packFile = "//" + elsewhereHost + "/pack"; },
         "outside the service"},
        {"no leading slash", [](auto& o) { o.packFile = "client/plugins/packs/sample-plugin.tar"; },
         "outside the service"},
        {"full address", [&](auto& o) { o.packFile = elsewhere.BaseUrl() + "/pack"; }, "outside the service"},
        {"redirect to another host", [](auto& o) { o.packFile = "/moved"; }, "could not be downloaded"},
        {"digest of another pack", [](auto& o) { o.packSha256 = std::string(64, '0'); }, "failed its check"},
        {"name climbing out", [](auto& o) { o.name = ".."; }, "not valid"},
    };
    plugins::PluginInstaller installer = Installer();
    for (const OfferCase& c : cases) {
        // A fresh copy for each case, so the edits do not add up.
        plugins::PluginOffer offer = good;
        c.edit(offer);
        std::string error;
        EXPECT_FALSE(installer.DownloadInstallerPack(offer, ServiceAt(service), {}, error)) << c.name;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
        EXPECT_TRUE(elsewhere.Requests().empty()) << c.name;
        // Neither a partial file nor a request file may remain after a failure.
        EXPECT_TRUE(fs::is_empty(packs)) << c.name;
        EXPECT_FALSE(Record().pending.IsPending()) << c.name;
    }

    std::string error;
    // The callback asks for cancellation from the first moment, although the offer itself is good.
    const plugins::DownloadControl cancelled{nullptr, [] { return true; }};
    EXPECT_FALSE(installer.DownloadInstallerPack(good, ServiceAt(service), cancelled, error));
    EXPECT_EQ(error, "The download was cancelled.");
    EXPECT_TRUE(fs::is_empty(packs));
    // The pack has four members, each with a 512-byte tar header, so it is far above the limit of
    // 100 bytes. The partly written file must be gone as well.
    EXPECT_EQ(plugins::DownloadToFile(service.BaseUrl() + good.packFile, packs / "small", 100, {}, error),
              plugins::DownloadOutcome::TooLarge);
    EXPECT_TRUE(fs::is_empty(packs));
}

// Nothing installed yet: the pack must come from the publisher the platform's catalog names
// for the plugin, whatever list offered it; a catalog that cannot be read installs nothing.
TEST_F(PackInstall, AFirstInstallComesFromThePublisherTheCatalogNames) {
    // The signer is used for the manifest and for the offer alike, so the catalog is the only
    // thing that can disagree with the pack.
    struct Case {
        const char* name;
        const TestKey* packSigner;
        std::function<void(pelcaro_test::LoopbackService&)> serveCatalog;
        const char* refusal;  // empty: the pack is ready
    };
    // Makes the function that serves a catalog with this entry. The entry is captured by value
    // because the argument is a temporary that is gone when the function runs.
    const auto listing = [this](const Json::Value& entry) {
        return [this, entry](pelcaro_test::LoopbackService& service) {
            Json::Value plugins(Json::arrayValue);
            // Placed first and naming the stranger, so a lookup that took the first entry instead
            // of the matching one would give wrong answers.
            plugins.append(CatalogEntryOf("other-plugin", stranger.KeyId()));
            plugins.append(entry);
            ServeCatalog(service, plugins);
        };
    };
    // Only an entry for the same id, whatever its case, that names a different key refuses the
    // pack. An unlisted plugin or an entry without a key id lets even the stranger's pack become
    // ready.
    const Case cases[] = {
        {"catalog names the pack's publisher", &publisher, listing(CatalogEntryOf(kId, publisher.KeyId())), ""},
        {"catalog names another publisher", &stranger, listing(CatalogEntryOf(kId, publisher.KeyId())),
         "names another publisher"},
        {"catalog names another publisher, id in capitals", &stranger,
         listing(CatalogEntryOf("Sample-Plugin", publisher.KeyId())), "names another publisher"},
        {"catalog does not list the plugin", &stranger, listing(CatalogEntryOf("third-plugin", publisher.KeyId())), ""},
        {"catalog entry names no publisher", &stranger, listing(CatalogEntryOf(kId, "")), ""},
        {"catalog signed by a certified publisher, not the catalog key", &publisher,
         [this](pelcaro_test::LoopbackService& service) {
             Json::Value plugins(Json::arrayValue);
             plugins.append(CatalogEntryOf(kId, publisher.KeyId()));
             // The certificate is genuine and comes from the root, so the catalog is refused only
             // because its signer is not the configured catalog key.
             const Json::Value certificate =
                 MakeCertificate(root, publisher, "2026-01-01T00:00:00.000Z", "2027-01-01T00:00:00.000Z");
             service.Set("GET", kCatalogPath,
                         {200, "application/json",
                          plugins_test::SignedCatalog(plugins_test::CatalogBody(plugins), publisher, certificate)});
         },
         "could not be read"},
        {"no catalog", &publisher,
         [](pelcaro_test::LoopbackService& service) {
             service.Set("GET", kCatalogPath, {503, "application/json", "{}"});
         },
         "could not be read"},
    };
    for (const Case& c : cases) {
        // A new service for each case, so no catalog of an earlier case can answer.
        pelcaro_test::LoopbackService service;
        StorePack(PackRecipe().ManifestSigner(*c.packSigner).PackSigner(*c.packSigner));
        const plugins::PluginOffer offer = TakeOffer("/client/plugins/packs/sample-plugin.tar");
        service.Set("GET", offer.packFile, {200, "application/x-tar", packBytes});
        c.serveCatalog(service);
        plugins::PluginInstaller installer = Installer();
        std::string error;
        const bool ready = installer.DownloadInstallerPack(offer, ServiceAt(service), {}, error);
        EXPECT_EQ(ready, std::string(c.refusal).empty()) << c.name << ": " << error;
        // For the cases that succeed the refusal is empty, and find returns 0 for an empty text,
        // so this check passes whatever the error holds.
        EXPECT_NE(error.find(c.refusal), std::string::npos) << c.name << ": " << error;
        EXPECT_EQ(Record().pending.IsPending(), ready) << c.name;
        EXPECT_EQ(fs::exists(plugins::PackPathFor(packs, kId)), ready) << c.name;
        // Drops the pack and its pending record where the download succeeded; the next case
        // expects to start without either.
        installer.DeferPendingInstall({offer});
    }
}

// The four records differ in what their pack path points at: alpha has its own pack, beta one
// outside the packs folder, gamma a file that does not exist and delta the pack of alpha. Only
// alpha may be named.
TEST_F(PackInstall, TheInstallRunIsNamedOnlyPacksInThePacksFolderUnderTheirOwnIds) {
    plugins::PluginInstallState stored;
    pelcaro_test::WriteFile(plugins::PackPathFor(packs, "alpha"), "pack");
    pelcaro_test::WriteFile(base / "elsewhere.pack", "pack");
    stored.Get("alpha").pending.packPath = plugins::PackPathFor(packs, "alpha").string();
    stored.Get("beta").pending.packPath = (base / "elsewhere.pack").string();
    stored.Get("gamma").pending.packPath = plugins::PackPathFor(packs, "gamma").string();  // vanished
    stored.Get("delta").pending.packPath = plugins::PackPathFor(packs, "alpha").string();  // not its own
    ASSERT_TRUE(stored.Save(state / "plugins.state.json"));
    EXPECT_EQ(Installer().RelauncherArguments(12), (std::vector<std::string>{"-plugininstall", "12", "alpha"}));
}

TEST_F(PackInstall, AFailedInstallIsReportedAtTheNextStartAndHoldsOffersBackLongerEachTime) {
    // A plugins folder that cannot be made stands for one the user may not change.
    programPlugins = base / "program-file";
    // A regular file at this path makes creating folders below it fail, even for a user who may
    // write everywhere.
    pelcaro_test::WriteFile(programPlugins, "a file where the folder should be");
    // The wait grows from one hour to six and then to a day, where it stays: the fourth failure
    // gives 86400 seconds again. With the check made at 1000, the first retry time is 4600.
    const int64_t expectedDelays[] = {3600, 21600, 86400, 86400};
    for (int64_t delay : expectedDelays) {
        // The pack is stored anew in each round because a failed install removes it.
        StorePack(PackRecipe());
        plugins::PluginInstallState stored;
        // Loading first keeps the failure count of the earlier rounds, on which the growing delay
        // depends. Only the pending part is replaced.
        stored.Load(state / "plugins.state.json");
        stored.Get(kId).pending = {true, "", plugins::PackPathFor(packs, kId).string(), "", "2.0.0", "Sample"};
        ASSERT_TRUE(stored.Save(state / "plugins.state.json"));
        // A new installer in each round stands for a new start of the program, so the count has to
        // come from the stored state.
        plugins::PluginInstaller installer = Installer();
        EXPECT_EQ(installer.InstallPendingPacks({kId}), 1);
        const std::vector<std::string> failures = installer.CheckLastInstallResult(1000);
        ASSERT_EQ(failures.size(), 1u);
        // The message begins with the title from the pending record, "Sample", and not with the
        // plugin's id.
        EXPECT_NE(failures[0].find("Sample: Cannot write to the plugins folder"), std::string::npos) << failures[0];
        EXPECT_EQ(Record().retryAfter, 1000 + delay);
        EXPECT_FALSE(fs::exists(plugins::PackPathFor(packs, kId)));
    }
    EXPECT_EQ(Record().failCount, 4);
}

}  // namespace
