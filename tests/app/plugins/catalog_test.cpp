// The plugin catalog and the private and team lists: only a catalog signed by the platform's
// catalog key, which a platform certificate vouches for, inside its time window, is read; the
// lists come from the service with the client's version and platform, the token only where the
// user's own lists are asked for.
#include <gtest/gtest.h>

#include <cctype>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include <json/reader.h>
#include <json/writer.h>

#include "plugins/FileDigest.h"
#include "plugins/PluginListFiles.h"
#include "plugins/PublisherTrustStore.h"
#include "plugins/catalog/PluginCatalog.h"
#include "plugins/catalog/PortableInstall.h"
#include "support/test_env.h"
#include "support/loopback_service.h"
#include "test_signer.h"

namespace {

using plugins_test::MakeCertificate;
using plugins_test::Now;
using plugins_test::OneLineText;
using plugins_test::TestKey;

// Now() counts in milliseconds, so offsets given in seconds are multiplied by this before they are
// added to it.
constexpr int64_t kSecond = 1000;

// Root signs a certificate for the signer's key. The order of the arguments matters: the case with
// a publisher instead of a root passes the publisher first, to get a certificate that no trusted
// root made.
Json::Value CatalogCertificate(const TestKey& root, const TestKey& signer) {
    return MakeCertificate(root, signer, "2026-01-01T00:00:00.000Z", "2027-01-01T00:00:00.000Z");
}

// Name and version are both filled in because an entry whose version is empty is dropped, as the
// test of the entry rules shows.
Json::Value Entry(const std::string& name) {
    Json::Value entry(Json::objectValue);
    entry["name"] = name;
    entry["version"] = "1.0.0";
    return entry;
}

// Holds exactly one plugin, which the counting case relies on: 200 more appended to it make 201.
Json::Value Body() {
    Json::Value plugins(Json::arrayValue);
    plugins.append(Entry("word-count"));
    return plugins_test::CatalogBody(plugins);
}

// Signer and certificate are passed separately so that a case can sign with one key and show a
// certificate made for another.
std::string Envelope(const Json::Value& body, const TestKey& signer, const Json::Value& certificate) {
    return plugins_test::SignedCatalog(body, signer, certificate);
}

// The cast to unsigned char is needed because toupper is undefined for negative values, which a
// plain char can hold.
std::string Upper(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Writes milliseconds since the epoch as UTC text in whole seconds. The division drops the
// fraction, so 1500 becomes 1970-01-01T00:00:01Z and a time can come out up to 999 ms earlier than
// asked. The time cases therefore stand a full second to each side of 300 s.
std::string TimeText(int64_t ms) {
    const time_t seconds = static_cast<time_t>(ms / 1000);
    tm fields{};
    // UTC rather than local time, to agree with the Z at the end of the text.
    gmtime_r(&seconds, &fields);
    // The text takes 20 characters and a terminator, so 32 is enough.
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &fields);
    return text;
}

TEST(PluginCatalog, OnlyACatalogSignedByThePlatformsCatalogKeyInItsTimeWindowIsRead) {
    // Three separate keys: root is the one handed over as trusted root, catalogKey the one whose
    // id is expected as signer, and publisher a key that is neither.
    const TestKey root(1), catalogKey(4), publisher(2);
    const Json::Value certificate = CatalogCertificate(root, catalogKey);
    struct Case {
        const char* name;
        std::function<std::string()> envelope;
        const char* error;  // empty: read
    };
    // Edits the body before it is signed, so signature and certificate stay good and a refusal
    // must come from the content. The edit is captured by copy because the returned function runs
    // later, in the loop, when the argument is gone; the keys and the certificate live as long as
    // the test.
    const auto withBody = [&](const std::function<void(Json::Value&)>& edit) {
        return [&, edit] {
            Json::Value body = Body();
            edit(body);
            return Envelope(body, catalogKey, certificate);
        };
    };
    // Edits the envelope after signing, so the signature still belongs to the unedited catalog.
    // This is how a case changes the algorithm or the signed bytes without the signer's key.
    const auto withEnvelope = [&](const std::function<void(Json::Value&)>& edit) {
        return [&, edit] {
            Json::Value envelope;
            const std::string text = Envelope(Body(), catalogKey, certificate);
            std::string error;
            // The signed catalog comes back as text, so it is parsed into a value again before its
            // fields can be edited.
            std::unique_ptr<Json::CharReader>(Json::CharReaderBuilder().newCharReader())
                ->parse(text.data(), text.data() + text.size(), &envelope, &error);
            edit(envelope);
            return OneLineText(envelope);
        };
    };
    const Case cases[] = {
        {"signed catalog", withBody([](Json::Value&) {}), ""},
        {"algorithm in capitals", withEnvelope([](Json::Value& e) { e["signature_alg"] = "ED25519"; }), ""},
        {"unsigned", withEnvelope([](Json::Value& e) { e["signature_alg"] = "none"; }), "not signed"},
        {"signed by another certified publisher",
         [&] { return Envelope(Body(), publisher, CatalogCertificate(root, publisher)); },
         "not signed with the platform's catalog key"},
        {"certificate of a scope other than plugin-manifest",
         [&] {
             Json::Value certificate = CatalogCertificate(root, catalogKey);
             certificate["scope"] = "plugin-catalog";
             // Signed again after the scope was changed. With the old signature the certificate
             // would fail for its changed content, with the same message, and the case would say
             // nothing about the scope.
             root.Sign(certificate);
             return Envelope(Body(), catalogKey, certificate);
         },
         "certificate does not verify"},
        {"signed by a key other than the certified one", [&] { return Envelope(Body(), publisher, certificate); },
         "signature does not match"},
        {"certificate made by a publisher instead of a root",
         [&] { return Envelope(Body(), catalogKey, CatalogCertificate(publisher, catalogKey)); },
         "certificate does not verify"},
        {"bytes changed after signing", withEnvelope([&](Json::Value& e) {
             Json::Value body = Body();
             body["plugins"].append(Entry("added-later"));
             const std::string bytes = OneLineText(body);
             // Puts a body with a second plugin in place of the signed bytes and leaves the
             // signature as it was, so the two no longer belong together.
             e["catalog_bytes"] = plugins_test::Base64Url(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
         }),
         "signature does not match"},
        {"version as text", withBody([](Json::Value& b) { b["version"] = "1"; }), "unknown kind or version"},
        {"issued 299 s ahead", withBody([](Json::Value& b) { b["issued_at"] = TimeText(Now() + 299 * kSecond); }), ""},
        {"issued 301 s ahead", withBody([](Json::Value& b) { b["issued_at"] = TimeText(Now() + 301 * kSecond); }),
         "in the future"},
        {"expired 299 s ago", withBody([](Json::Value& b) {
             // Issue is moved back an hour so that it still lies before the expiry. The catalog
             // then ran from 3600 s ago to 299 s ago and is still read, because the expiry is
             // within the tolerance.
             b["issued_at"] = TimeText(Now() - 3600 * kSecond);
             b["expires_at"] = TimeText(Now() - 299 * kSecond);
         }),
         ""},
        {"expired 301 s ago", withBody([](Json::Value& b) {
             // Same early issue as above: a catalog that does not expire after its issue is also
             // refused as expired, and this case is meant to fail on the 301 s alone.
             b["issued_at"] = TimeText(Now() - 3600 * kSecond);
             b["expires_at"] = TimeText(Now() - 301 * kSecond);
         }),
         "expired"},
        {"expires when issued", withBody([](Json::Value& b) { b["expires_at"] = b["issued_at"]; }), "expired"},
        {"milliseconds of 1000", withBody([](Json::Value& b) { b["expires_at"] = "2026-06-02T00:00:00.1000Z"; }),
         "times are not valid"},
        {"201 plugins", withBody([](Json::Value& b) {
             // With the plugin already in the body this makes 201. The next test shows that 200
             // are still accepted.
             for (int i = 0; i < 200; ++i)
                 b["plugins"].append(Entry("p" + std::to_string(i)));
         }),
         "list of plugins is not valid"},
    };
    for (const Case& c : cases) {
        // The envelope is built here, when its case runs, so times relative to Now() are fresh.
        const plugins::CatalogResult result =
            plugins::VerifySignedCatalog(c.envelope(), root.AsRoots(), catalogKey.KeyId(), Now());
        EXPECT_EQ(result.ok, std::string(c.error).empty()) << c.name << ": " << result.error;
        // Searching for an empty text succeeds at position 0, so for catalogs that are read the
        // check above decides; for the others this pins the reason for the refusal.
        EXPECT_NE(result.error.find(c.error), std::string::npos) << c.name << ": " << result.error;
        // A refused catalog must not hand out entries that a caller could use without looking at
        // ok.
        if (!result.ok) {
            EXPECT_TRUE(result.entries.empty()) << c.name;
        }
    }
}

TEST(PluginCatalog, EntriesKeepOnlyWhatTheirRulesAllow) {
    Json::Value body = Body();
    body["plugins"] = Json::Value(Json::arrayValue);
    body["plugins"].append(Entry("has space"));
    // 65 characters is too long for a name, so this entry is dropped like the ones with a space
    // and with no name.
    body["plugins"].append(Entry(std::string(65, 'a')));
    body["plugins"].append(Entry(""));
    Json::Value kept = Entry("a.B-9_x");
    kept["permissions"].append("read-document");
    // A permission that is not text is left out, while the entry and its other permission stay.
    kept["permissions"].append(5);
    kept["pack_descriptor"]["name"] = "a.B-9_x";
    Json::Value noUrl(Json::objectValue);
    noUrl["path"] = "bin/tool";
    noUrl["sha256"] = "00";
    kept["package_files"].append(noUrl);
    // The first package file has neither address nor size and is dropped; this copy adds both and
    // is the one kept.
    Json::Value file = noUrl;
    file["url"] = "https://files.example/tool";
    file["size"] = 12;
    kept["package_files"].append(file);
    body["plugins"].append(kept);
    Json::Value noVersion = Entry("no-version");
    // An empty version drops the whole entry, not just the field.
    noVersion["version"] = "";
    body["plugins"].append(noVersion);

    std::vector<plugins::CatalogEntry> entries;
    std::string error;
    // Takes the bare body without envelope or signature. Bad entries are skipped and do not make
    // the parse fail.
    ASSERT_TRUE(plugins::ParseCatalogBody(OneLineText(body), entries, error)) << error;
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "a.B-9_x");
    EXPECT_EQ(entries[0].permissions, std::vector<std::string>{"read-document"});
    EXPECT_EQ(entries[0].packDescriptor, R"({"name":"a.B-9_x"})");
    // The entry names no install kind, so this is the default.
    EXPECT_EQ(entries[0].installKind, "installer");
    ASSERT_EQ(entries[0].packageFiles.size(), 1u);
    EXPECT_EQ(entries[0].packageFiles[0].size, 12);

    body["plugins"] = Json::Value(Json::arrayValue);
    for (int i = 0; i < 200; ++i)
        body["plugins"].append(Entry("p" + std::to_string(i)));
    // Reuses the vector that still holds an entry. A size of exactly 200 shows that the parse
    // replaces old content instead of adding to it.
    ASSERT_TRUE(plugins::ParseCatalogBody(OneLineText(body), entries, error)) << error;
    EXPECT_EQ(entries.size(), 200u);
}

TEST(PluginCatalog, ListsAreFetchedWithVersionAndPlatformAndTheTokenOnlyForTheUsersOwn) {
    const TestKey root(1), catalogKey(4);
    pelcaro_test::LoopbackService service;
    service.Set("GET", "/api/v1/client/plugins",
                {200, "application/json", Envelope(Body(), catalogKey, CatalogCertificate(root, catalogKey))});
    // The private list is plain JSON without a signature, unlike the public one above.
    service.Set("GET", "/api/v1/client/plugins/private",
                {200, "application/json", R"({"plugins":[{"name":"mine","version":"2"}]})"});
    // The answer has status 200 but a text where the array belongs, so the refusal comes from
    // reading the list and not from the transfer.
    service.Set("GET", "/api/v1/client/plugins/tenant", {200, "application/json", R"({"plugins":"none"})"});
    const cloud::RequestContext context{QString::fromStdString(service.BaseUrl()), QStringLiteral("T0k"),
                                        QStringLiteral("1.2.3.0004"), QStringLiteral("linux"), 5000};

    const plugins::CatalogResult catalog =
        plugins::FetchCatalogList(context, plugins::CatalogList::Public, root.AsRoots(), catalogKey.KeyId(), Now());
    ASSERT_TRUE(catalog.ok) << catalog.error;
    EXPECT_EQ(catalog.entries.at(0).name, "word-count");
    const plugins::CatalogResult mine =
        plugins::FetchCatalogList(context, plugins::CatalogList::Private, root.AsRoots(), catalogKey.KeyId(), Now());
    ASSERT_TRUE(mine.ok) << mine.error;
    EXPECT_EQ(mine.entries.at(0).name, "mine");
    const plugins::CatalogResult team =
        plugins::FetchCatalogList(context, plugins::CatalogList::Team, root.AsRoots(), catalogKey.KeyId(), Now());
    EXPECT_FALSE(team.ok);
    EXPECT_EQ(team.error, "The team plugin list is not valid");

    // Requests are kept in the order of the calls: public, private, team. The size is asserted
    // first because the checks below use fixed positions.
    const auto requests = service.Requests();
    ASSERT_EQ(requests.size(), 3u);
    for (const auto& request : requests) {
        EXPECT_EQ(request.params.at("version"), "1.2.3.0004") << request.path;
        EXPECT_EQ(request.params.at("platform"), "linux") << request.path;
    }
    // The context carries a token for this call too, so its absence shows that the public list
    // leaves it out.
    EXPECT_FALSE(requests[0].HasHeader("Authorization"));
    EXPECT_EQ(requests[1].Header("Authorization"), "Bearer T0k");
    EXPECT_EQ(requests[2].Header("Authorization"), "Bearer T0k");

    // Replaces the earlier answer for the team list. A failed request gets its own message,
    // different from the one for a list that cannot be read.
    service.Set("GET", "/api/v1/client/plugins/tenant", {503, "application/json", "{}"});
    EXPECT_EQ(
        plugins::FetchCatalogList(context, plugins::CatalogList::Team, root.AsRoots(), catalogKey.KeyId(), Now()).error,
        "Your team's plugins could not be fetched (not signed in, or offline)");
}

TEST(PortableInstall, PackagePathsStayInsideThePluginFolder) {
    // Each pair is a path and its expected form, where empty means refused. Backslashes become
    // slashes before the result is given. A trailing dot or space is refused, and Windows would
    // drop it from a file name, so two different texts could mean one file there.
    const std::pair<const char*, const char*> cases[] = {
        {"bin/tool", "bin/tool"},
        {"bin\\tool", "bin/tool"},
        {"/bin/tool", ""},
        {"\\bin", ""},
        {"bin/../../x", ""},
        {"C:tool", ""},
        {"bin/tool.", ""},
        {"bin/tool ", ""},
        {"bin//tool", ""},
        {"bin/", ""},
        {"", ""},
        {"..", ""},
    };
    for (const auto& [path, normalized] : cases)
        EXPECT_EQ(plugins::NormalizePackagePath(path), normalized) << path;
    EXPECT_EQ(plugins::NormalizePackagePath(std::string(513, 'a')), "");
}

// Runs installs against two local servers: service stands for the platform and files for the host
// of the packages, which lets the test tell who was asked for what. Offer builds and serves a
// package, and Installed takes a snapshot of the plugin folder to compare before and after.
class PortableInstallFlow : public testing::Test {
protected:
    void SetUp() override {
        base = pelcaro_test::NewTempFolder("portable");
        user = base / "user-plugins";
        setting = plugins_test::TrustingCheckSetting(base / "state", root, publisher);
        // The time is fixed once here, so all installs of a test are checked against the same
        // moment.
        setting.now = Now();
    }

    // A catalog entry for the task plugin "word-count" of version, whose files the package
    // host serves; edit changes the entry before it is returned.
    plugins::CatalogEntry Offer(const std::string& version, const TestKey& signer) {
        const std::filesystem::path source = base / ("source-" + version);
        plugins_test::MakeSignedPackage(source, "word-count", signer, [&](Json::Value& m) {
            m["id"] = "word-count";
            m["version"] = version;
            m["class"] = "B";
            m["entry"] = Json::Value(Json::objectValue);
            m["entry"]["exe"] = "bin/sample.so";
        });
        plugins::CatalogEntry entry;
        entry.name = "word-count";
        entry.version = version;
        entry.installKind = "portable";
        for (const char* path : {"plugin.json", "bin/sample.so", "docs/readme.txt"}) {
            const std::string bytes = pelcaro_test::ReadFile(source / "word-count" / path);
            // The address holds the version but not the signer, so a later offer of the same
            // version replaces the files served for the earlier one. An entry must be installed
            // before the next offer of its version is made.
            const std::string url = "/files/" + version + "/" + path;
            files.Set("GET", url, {200, "application/octet-stream", bytes});
            // Hash and size are taken from the file that is served, so an unedited entry matches
            // its download.
            entry.packageFiles.push_back({path, files.BaseUrl() + url,
                                          plugins::FileSha256Hex(source / "word-count" / path),
                                          static_cast<int64_t>(bytes.size())});
        }
        return entry;
    }

    // Maps each relative path to a file hash or the word "folder". Comparing two such maps reveals
    // changed, added and removed files as well as leftover empty folders. The plugin folder must
    // exist, or the iterator throws.
    std::map<std::string, std::string> Installed() const {
        std::map<std::string, std::string> digests;
        for (const auto& item : std::filesystem::recursive_directory_iterator(user))
            digests[std::filesystem::relative(item.path(), user).string()] =
                item.is_regular_file() ? plugins::FileSha256Hex(item.path()) : "folder";
        return digests;
    }

    const TestKey root{1}, publisher{2}, stranger{3};
    pelcaro_test::LoopbackService service, files;
    std::filesystem::path base, user;
    plugins::PluginCheckSetting setting;
};

TEST_F(PortableInstallFlow, ATaskPluginIsInstalledFromItsFilesAndRefusedEntriesChangeNothing) {
    std::string error;
    // Disabled before the install, so that the check after it shows that installing switches the
    // plugin on again.
    plugins::SetPluginDisabled(setting.stateFolder, "word-count", true);
    ASSERT_TRUE(plugins::InstallPortable(Offer("1.0", publisher), service.BaseUrl(), user, setting, {}, error))
        << error;
    EXPECT_FALSE(plugins::IsPluginDisabled(setting.stateFolder, "word-count"));
    const std::map<std::string, std::string> before = Installed();
    // Makes sure the snapshot holds the installed plugin; comparing against an empty folder would
    // prove little.
    ASSERT_EQ(before.count("word-count/bin/sample.so"), 1u);

    struct Case {
        const char* name;
        std::function<void(plugins::CatalogEntry&)> edit;
        const char* error;
    };
    // Position 1 in the package files is bin/sample.so, so these edits spoil one file while the
    // others stay good.
    const Case cases[] = {
        {"path climbing out", [](auto& e) { e.packageFiles[1].path = "../escaped.so"; }, "path that is not allowed"},
        {"id climbing out", [](auto& e) { e.name = ".."; }, "id is not valid"},
        {"plain http to another computer", [](auto& e) { e.packageFiles[1].url = "http://files.example/x"; },
         "download address that is not allowed"},
        {"wrong size", [](auto& e) { e.packageFiles[1].size += 1; }, "wrong size"},
        {"wrong hash", [](auto& e) { e.packageFiles[1].sha256 = std::string(64, '0'); }, "wrong hash"},
        {"no files", [](auto& e) { e.packageFiles.clear(); }, "fails its check"},
        {"not portable", [](auto& e) { e.installKind = "installer"; }, "not installed from its files"},
    };
    for (const Case& c : cases) {
        // A fresh offer for each case, so one edit does not carry over into the next.
        plugins::CatalogEntry entry = Offer("2.0", publisher);
        c.edit(entry);
        EXPECT_FALSE(plugins::InstallPortable(entry, service.BaseUrl(), user, setting, {}, error)) << c.name;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
        // The 1.0 files must be intact after each refusal, including those where some files may
        // already have been downloaded.
        EXPECT_EQ(Installed(), before) << c.name;
    }
    // Hashes and sizes match here, so the refusal comes from the signer, whom the setting does not
    // trust yet.
    EXPECT_FALSE(plugins::InstallPortable(Offer("2.0", stranger), service.BaseUrl(), user, setting, {}, error));
    EXPECT_NE(error.find("fails its check"), std::string::npos) << error;
    EXPECT_EQ(Installed(), before);
    // A publisher the user trusts still does not replace another publisher's plugin.
    ASSERT_TRUE(plugins::AddUserPublisher(setting.userTrust, stranger.KeyId(), stranger.PublicKeyText(), "", error))
        << error;
    // The same offer now gets past the trust check and fails for another reason: the installed 1.0
    // belongs to a different publisher.
    EXPECT_FALSE(plugins::InstallPortable(Offer("2.0", stranger), service.BaseUrl(), user, setting, {}, error));
    EXPECT_NE(error.find("an update must come from that publisher"), std::string::npos) << error;
    EXPECT_EQ(Installed(), before);

    plugins::CatalogEntry upgrade = Offer("2.0", publisher);
    // A hash in capital letters must be accepted as equal to the lowercase one.
    upgrade.packageFiles[0].sha256 = Upper(upgrade.packageFiles[0].sha256);
    ASSERT_TRUE(plugins::InstallPortable(upgrade, service.BaseUrl(), user, setting, {}, error)) << error;
    EXPECT_NE(pelcaro_test::ReadFile(user / "word-count/plugin.json").find("\"2.0\""), std::string::npos);
    // Covers the downloads of all installs above, refused ones included: the package host gets no
    // token.
    for (const auto& request : files.Requests())
        EXPECT_FALSE(request.HasHeader("Authorization"));
    // The platform's address is passed to each install, yet no request goes there.
    EXPECT_TRUE(service.Requests().empty());
}

}  // namespace
