// The update check against a loopback update service: newer, equal, older, malformed and
// wrongly signed descriptions, and installers whose digest does or does not match.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFileInfo>

#include <sys/stat.h>

#include "frame/update/UpdateCheck.h"
#include "frame/update/UpdateSchedule.h"
#include "frame/update/VersionCompare.h"
#include "support/loopback_service.h"
#include "support/test_env.h"
#include "test_signer.h"

namespace {

using pelcaro_test::LoopbackService;
using pelcaro_test::Reply;

// The weekly schedule: at most one check in seven days, counted from the local midnight of the
// day the last one started.
TEST(UpdateSchedule, ACheckIsDueOnceAWeek) {
    // The time of day matters: a check on 2026-12-06 is due again from midnight on the 13th,
    // whatever hour it ran at, while one on the 7th has to wait until the 14th.
    const QDateTime now(QDate(2026, 12, 13), QTime(15, 30));
    struct Case {
        const char* lastCheck;
        bool due;
    };
    // An empty text is due and a date in the future is not. Texts with a part missing, such as
    // "2026-12" or "-12-05", are not due, but three numbers that form no real date, such as
    // "2026-13-40", are.
    const Case cases[] = {
        {"", true},           {"2026-12-12", false}, {"2026-12-05", true},
        {"2026-12-06", true}, {"2026-12-07", false}, {"2026-12-20", false},
        {"2024", false},      {"-12-05", false},     {"2026-12", false},
        {"2026-13-40", true}, {"2026-1-2", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsUpdateCheckDue(QString::fromLatin1(c.lastCheck), now), c.due) << c.lastCheck;
}

TEST(VersionOrder, ComponentsCompareAsNumbers) {
    struct Case {
        const char* a;
        const char* b;
        int order;  // 2: not comparable
    };
    const Case cases[] = {
        {"1.2.3.0045", "1.2.4.0000", -1},
        {"1.2.3.0045", "1.2.3.0045", 0},
        {"1.2.3.0045", "1.2.3.0044", 1},
        {"1.10.0.0000", "1.9.0.0000", 1},
        {"10", "9", 1},
        {"1.2", "1.2.0.0", 0},
        {"1.2.1", "1.2", 1},
        {"", "1.0", 2},
        {"1..2", "1.0", 2},
        {"1.2.", "1.2", 2},
        {"1.2a", "1.2", 2},
        {"v1.2", "1.2", 2},
        {"1.-2", "1.2", 2},
        {"99999999999.0", "1.0", 2},
        {" 2.0 ", "1.0", 1},
    };
    for (const Case& c : cases) {
        const auto order = CompareVersions(QString::fromUtf8(c.a), QString::fromUtf8(c.b));
        // The 2 in the table stands for an empty optional. In the other branch an empty optional
        // equals no number, so an unexpected refusal fails there too.
        if (c.order == 2)
            EXPECT_FALSE(order.has_value()) << c.a << " vs " << c.b;
        else
            EXPECT_EQ(order, c.order) << c.a << " vs " << c.b;
    }
    // An unreadable version on either side gives false, so it cannot lead to an offer.
    EXPECT_FALSE(IsNewerVersion(QStringLiteral("garbage"), QStringLiteral("1.0")));
    EXPECT_FALSE(IsNewerVersion(QStringLiteral("2.0"), QStringLiteral("garbage")));
}

// The version taken as installed in the checks below; their cases are chosen around it and have to
// change with it.
constexpr char kCurrent[] = "1.2.3.0045";

class UpdateService : public testing::Test {
protected:
    UpdateService() : key(7), otherKey(8) {}

    std::string Description(const std::string& version, const std::string& installer, const std::string& sha256,
                            int64_t size, const std::string& extra = {}) const {
        return "[SetupInfo]\nVersion=" + version + "\nfileurl=" + installer + "\nsha256=" + sha256 +
               "\nsize=" + std::to_string(size) + "\n[Setup_desc]\n0=Faster pages|Fewer clicks\n15=Schneller\n" + extra;
    }
    // The signature covers the exact bytes of the text and is served at the same address with
    // ".sig" added. The line break after it is not part of the signature, so the reader has to put
    // up with it.
    void Publish(const std::string& text, const plugins_test::TestKey& signer) {
        service.Set("GET", "/setup.ini", Reply{200, "text/plain", text});
        service.Set("GET", "/setup.ini.sig", Reply{200, "text/plain", signer.SignBytes(text) + "\n"});
    }
    void PublishInstaller(const std::string& bytes) {
        service.Set("GET", "/Pelcaro-2.0.tar.gz", Reply{200, "application/octet-stream", bytes});
    }
    std::string InstallerUrl() const { return service.BaseUrl() + "/Pelcaro-2.0.tar.gz"; }
    static std::string Sha256(const std::string& bytes) {
        return QCryptographicHash::hash(QByteArray::fromStdString(bytes), QCryptographicHash::Sha256)
            .toHex()
            .toStdString();
    }
    UpdateSource Source() const {
        return UpdateSource{QString::fromStdString(service.BaseUrl() + "/setup.ini"), key.PublicKey()};
    }
    UpdateCheckOutcome Check(UpdateRecord& record, int language = 0) {
        QString reason;
        return CheckForUpdate(Source(), QString::fromLatin1(kCurrent), language, record, reason);
    }

    LoopbackService service;
    plugins_test::TestKey key;
    // Source() gives out the public half of key alone, so whatever this one signs has to be
    // refused.
    plugins_test::TestKey otherKey;
    // If anything ran this script it would leave a file named "ran" in the home directory, which
    // the download test looks for.
    const std::string installer = "#!/bin/sh\ntouch \"$HOME/ran\"\n";
};

TEST_F(UpdateService, OffersOnlyANewerSignedVersion) {
    const std::string digest = Sha256(installer);
    struct Case {
        const char* version;
        UpdateCheckOutcome outcome;
    };
    // The first differing component decides: 1.2.4.0.1 wins at the third, and 1.2.3.44.9 loses at
    // the fourth, 44 against 45, whatever follows. 1.2.3 is older because its missing fourth
    // component counts as 0. A signed but unreadable version is no update rather than a failure.
    const Case cases[] = {
        {"1.2.4.0000", UpdateCheckOutcome::Available}, {"1.10.0.0000", UpdateCheckOutcome::Available},
        {"1.2.3.0045", UpdateCheckOutcome::NoUpdate},  {"1.2.3.0044", UpdateCheckOutcome::NoUpdate},
        {"1.2.3", UpdateCheckOutcome::NoUpdate},       {"banana", UpdateCheckOutcome::NoUpdate},
        {"1.2.4.0.1", UpdateCheckOutcome::Available},  {"1.2.3.44.9", UpdateCheckOutcome::NoUpdate},
    };
    for (const Case& c : cases) {
        Publish(Description(c.version, InstallerUrl(), digest, static_cast<int64_t>(installer.size())), key);
        UpdateRecord record;
        EXPECT_EQ(Check(record), c.outcome) << c.version;
        if (c.outcome == UpdateCheckOutcome::Available) {
            EXPECT_EQ(record.version.toStdString(), c.version);
            EXPECT_EQ(record.Description(), QStringLiteral("Faster pages|Fewer clicks"));
        } else {
            // Without an offer the record must not name an installer, so a caller has nothing to
            // download by mistake.
            EXPECT_TRUE(record.installerUrl.isEmpty()) << c.version;
        }
    }
    Publish(Description("2.0", InstallerUrl(), digest, static_cast<int64_t>(installer.size())), key);
    UpdateRecord german;
    EXPECT_EQ(Check(german, 15), UpdateCheckOutcome::Available);
    EXPECT_EQ(german.Description(), QStringLiteral("Schneller"));
}

TEST_F(UpdateService, UnsignedOrMalformedDescriptionsAreFailures) {
    const std::string digest = Sha256(installer);
    const int64_t size = static_cast<int64_t>(installer.size());
    const std::string good = Description("2.0", InstallerUrl(), digest, size);
    struct Case {
        const char* what;
        std::string text;
        const plugins_test::TestKey* signer;
    };
    // The first case is a good text under the wrong key. The others are signed with the right key,
    // so their failure has to come from the content, not from the signature.
    const Case cases[] = {
        {"other key", good, &otherKey},
        {"no version", Description("", InstallerUrl(), digest, size), &key},
        {"plain http elsewhere", Description("2.0", "http://example.com/p.tar.gz", digest, size), &key},
        {"no digest", Description("2.0", InstallerUrl(), "abc", size), &key},
        {"no size", Description("2.0", InstallerUrl(), digest, 0), &key},
        {"empty", "", &key},
    };
    for (const Case& c : cases) {
        Publish(c.text, *c.signer);
        UpdateRecord record;
        EXPECT_EQ(Check(record), UpdateCheckOutcome::Failed) << c.what;
    }
    // A description changed after signing.
    Publish(good, key);
    // Only the description is replaced; the signature still belongs to the text without the extra
    // line break. One added byte is enough to fail, even where it changes no value.
    service.Set("GET", "/setup.ini", Reply{200, "text/plain", good + "\n"});
    UpdateRecord record;
    EXPECT_EQ(Check(record), UpdateCheckOutcome::Failed);
    service.Set("GET", "/setup.ini.sig", Reply{404, "text/plain", "Not Found"});
    EXPECT_EQ(Check(record), UpdateCheckOutcome::Failed);
    QString reason;
    UpdateSource plain{QStringLiteral("http://updates.example/setup.ini"), key.PublicKey()};
    EXPECT_EQ(CheckForUpdate(plain, QString::fromLatin1(kCurrent), 0, record, reason), UpdateCheckOutcome::Failed);
}

class InstallerDownload : public UpdateService {
protected:
    // Takes the record from a real signed check. The check does not compare digest and size with
    // the installer served, so wrong ones still give an offer and come out only in
    // DownloadInstaller. EXPECT is used because ASSERT cannot stand in a function that returns a
    // value.
    UpdateRecord Offer(const std::string& digest, int64_t size) {
        Publish(Description("2.0", InstallerUrl(), digest, size), key);
        UpdateRecord record;
        EXPECT_EQ(Check(record), UpdateCheckOutcome::Available);
        return record;
    }
    std::filesystem::path folder = pelcaro_test::NewTempFolder("updater");
};

TEST_F(InstallerDownload, MatchingDigestIsStoredAndNeverMadeRunnable) {
    PublishInstaller(installer);
    const UpdateRecord record = Offer(Sha256(installer), static_cast<int64_t>(installer.size()));
    FileDownloader downloader;
    QString stored;
    ASSERT_EQ(DownloadInstaller(record, QString::fromStdString(folder.string()), downloader, stored),
              UpdateDownloadOutcome::Stored);
    EXPECT_EQ(QFileInfo(stored).fileName(), QStringLiteral("Pelcaro-2.0.tar.gz"));
    EXPECT_EQ(pelcaro_test::ReadFile(stored.toStdString()), installer);
    struct stat info {};
    ASSERT_EQ(::stat(stored.toStdString().c_str(), &info), 0);
    // The mask 0111 covers the execute bits of owner, group and others.
    EXPECT_EQ(info.st_mode & 0111, 0u);
    EXPECT_FALSE(std::filesystem::exists(std::string(getenv("HOME")) + "/ran"));
}

TEST_F(InstallerDownload, BadDigestOrSizeLeavesNothingAndKeepsAnOlderDownload) {
    // Has the name the download would get, so writing to the final name before the checks have
    // passed would destroy it.
    pelcaro_test::WriteFile(folder / "Pelcaro-2.0.tar.gz", "older download");
    const std::string tampered = installer + "rm -rf /\n";
    PublishInstaller(tampered);
    // The tampered bytes are served each time. The first record has the digest and size of the
    // original; the other two have the right digest but a size too small, then one byte too large,
    // so the size has to be checked on its own.
    for (const UpdateRecord& record : {Offer(Sha256(installer), static_cast<int64_t>(installer.size())),
                                       Offer(Sha256(tampered), static_cast<int64_t>(installer.size())),
                                       Offer(Sha256(tampered), static_cast<int64_t>(tampered.size() + 1))}) {
        FileDownloader downloader;
        QString stored;
        EXPECT_NE(DownloadInstaller(record, QString::fromStdString(folder.string()), downloader, stored),
                  UpdateDownloadOutcome::Stored);
        EXPECT_TRUE(stored.isEmpty());
        EXPECT_EQ(pelcaro_test::ReadFile(folder / "Pelcaro-2.0.tar.gz"), "older download");
        // The older download is the only entry, so no partial file stays beside it.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
    }
}

TEST_F(InstallerDownload, InstallerNamesAreReducedToSafeBaseNames) {
    EXPECT_EQ(InstallerFileName(QStringLiteral("https://h/a/b/Pelcaro.deb?x=1")), QStringLiteral("Pelcaro.deb"));
    // The escapes are decoded before the last part is taken: "..%2F..%2Fevil" becomes "../../evil"
    // and then "evil". In the other order the name would still lead out of the download folder.
    EXPECT_EQ(InstallerFileName(QStringLiteral("https://h/a/..%2F..%2Fevil")), QStringLiteral("evil"));
    // Decodes to "..", which leaves no usable name, so the fixed name is used, as for an address
    // that ends in a slash.
    EXPECT_EQ(InstallerFileName(QStringLiteral("https://h/a/%2E%2E")), QStringLiteral("update"));
    EXPECT_EQ(InstallerFileName(QStringLiteral("https://h/")), QStringLiteral("update"));
    // The leading dot is dropped, so a download does not become a hidden file.
    EXPECT_EQ(InstallerFileName(QStringLiteral("https://h/.bashrc")), QStringLiteral("bashrc"));
}

}  // namespace
