// The libraries of single features (video and sound, text recognition, scanning, playback,
// the secret store, the sandbox's system-call filter):
// each opens from beside the platform library and answers its interface; a missing, foreign
// or unfitting library gives a reason instead of a crash; and where the feature libraries are
// gone, each feature says it cannot start.
#include <gtest/gtest.h>

#include <QString>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/media/MediaLibrary.h"
#include "platform/modules/FeatureLibrary.h"
#include "platform/ocr/OcrEngineWrapper.h"
#include "platform/ocr/OcrRecognizer.h"
#include "platform/playback/MediaPlayback.h"
#include "platform/sandbox/SeccompFilter.h"
#include "platform/scanner/ScannerSession.h"
#include "platform/secrets/SecretService.h"
#include "platform/secrets/SecretStoreLibrary.h"
#include "support/test_env.h"

namespace fs = std::filesystem;

namespace {

// Set for the child run whose platform library has no feature library beside it.
constexpr char kChildVariable[] = "PELCARO_TEST_NO_FEATURE_LIBRARIES";
// Serves twice: to show that the folder found is the platform library's own, and as a real library
// that does not have a feature's entry.
constexpr char kPlatformLibrary[] = "libPelcaroPlatform.so";

// Only the variable's presence counts; an empty value also marks the child run.
bool InChildRun() { return std::getenv(kChildVariable) != nullptr; }

TEST(FeatureLibraries, EachOpensFromBesideThePlatformLibraryAndAnswersItsInterface) {
    if (InChildRun())
        GTEST_SKIP() << "the child run has no feature libraries";
    // Checked first, since the cases of the next test build on this folder too: it must be the one
    // that holds the platform library.
    EXPECT_TRUE(fs::exists(fs::path(platform::FeatureLibraryFolder().toStdString()) / kPlatformLibrary));
    QString error;
    EXPECT_NE(platform::LoadMediaLibrary(&error), nullptr) << error.toStdString();
    EXPECT_NE(platform::LoadOcrLibrary(&error), nullptr) << error.toStdString();
    EXPECT_NE(platform::LoadScannerLibrary(&error), nullptr) << error.toStdString();
    EXPECT_NE(platform::LoadPlaybackLibrary(&error), nullptr) << error.toStdString();
    EXPECT_NE(platform::secrets::LoadSecretStoreLibrary(&error), nullptr) << error.toStdString();
    EXPECT_NE(platform::LoadSeccompFilterLibrary(&error), nullptr) << error.toStdString();
}

TEST(FeatureLibraries, AnUnusableLibraryGivesItsReason) {
    const fs::path folder = pelcaro_test::NewTempFolder("feature-libraries");
    // The one file in this folder is text under a library's name, so one case below meets a file
    // that cannot be loaded and another a file that is not there at all.
    pelcaro_test::WriteFile(folder / "libPelcaroOcr.so", "not a library\n");
    const QString empty = QString::fromStdString(folder.string());
    const QString beside = platform::FeatureLibraryFolder();
    // Two reasons are told apart. "missing or damaged" is for a file that cannot be opened as a
    // library, and "does not fit" for a real one asked for an entry it does not offer, such as a
    // name ending in v0. The scanner library does exist beside the platform library, yet with no
    // folder given it must still count as missing.
    const struct {
        const char* name;
        QString folder;
        const char* file;
        const char* entry;
        const char* reason;
    } kCases[] = {
        {"missing", empty, platform::kMediaLibraryFile, platform::kMediaLibraryEntry, "missing or damaged"},
        {"not a library", empty, platform::kOcrLibraryFile, platform::kOcrLibraryEntry, "missing or damaged"},
        {"no folder", QString(), platform::kScannerLibraryFile, platform::kScannerLibraryEntry, "missing or damaged"},
        {"another version", beside, platform::kMediaLibraryFile, "pelcaro_media_library_v0", "does not fit"},
        {"not a feature library", beside, kPlatformLibrary, platform::kMediaLibraryEntry, "does not fit"},
        {"secret store, another version", beside, platform::secrets::kSecretStoreLibraryFile,
         "pelcaro_secret_store_library_v0", "does not fit"},
        {"filter, another version", beside, platform::kSeccompLibraryFile, "pelcaro_seccomp_filter_library_v0",
         "does not fit"},
    };
    for (const auto& c : kCases) {
        // A new string for each case, so a message left by an earlier one cannot satisfy the
        // checks below.
        QString error;
        EXPECT_FALSE(platform::FeatureLibrary::Open(c.folder, c.file, c.entry, error).has_value()) << c.name;
        EXPECT_TRUE(error.contains(QLatin1String(c.file))) << c.name << ": " << error.toStdString();
        EXPECT_TRUE(error.contains(QLatin1String(c.reason))) << c.name << ": " << error.toStdString();
    }
}

// Runs this program again with no feature library beside its platform library.
TEST(FeatureLibraries, WithoutThemEachFeatureSaysItCannotStart) {
    // The child is started with a filter that leaves this test out; the check also stops a run
    // with the variable already set from starting further runs.
    if (InChildRun())
        GTEST_SKIP() << "the child run itself";
    std::string output;
    EXPECT_EQ(pelcaro_test::RunWithPlatformLibraryAlone(platform::FeatureLibraryFolder().toStdString(), kChildVariable,
                                                        "FeatureLibrariesMissing.*", &output),
              0)
        << output;
    // An exit code of 0 is not enough, because googletest also returns it when the test was
    // skipped or the filter matched nothing. So the output must hold the test's OK line, and no
    // skip.
    EXPECT_NE(output.find("[       OK ] FeatureLibrariesMissing.EachFeatureSaysItCannotStart"), std::string::npos)
        << output;
    EXPECT_EQ(output.find("SKIPPED"), std::string::npos) << output;
}

TEST(FeatureLibrariesMissing, EachFeatureSaysItCannotStart) {
    if (!InChildRun())
        GTEST_SKIP() << "runs only as the child of WithoutThemEachFeatureSaysItCannotStart";
    // Ends the test at once if a feature library is there after all, as the failures expected
    // below would then mean nothing.
    ASSERT_FALSE(fs::exists(fs::path(platform::FeatureLibraryFolder().toStdString()) / platform::kMediaLibraryFile));

    // The scanner is asked in two ways: the device query reports by its status and a sentence for
    // the user, Open by an error that names the library's file.
    ScannerSession scanner;
    const ScannerDeviceInfo info = scanner.QueryDeviceInfo(QString());
    EXPECT_EQ(info.status, ScannerDeviceInfo::kNoLibrary);
    EXPECT_TRUE(info.errorText.startsWith(QLatin1String("Scanning cannot start."))) << info.errorText.toStdString();
    QString scanError;
    EXPECT_FALSE(scanner.Open(QString(), scanError));
    EXPECT_TRUE(scanError.contains(QLatin1String(platform::kScannerLibraryFile))) << scanError.toStdString();

    // Creation is tried only where English is on offer; elsewhere it could fail for want of the
    // language and say nothing about the library.
    if (OcrEngineWrapper::CanCreateForLanguage(QStringLiteral("en-US"))) {
        OcrEngineWrapper recognizer;
        QString ocrError;
        EXPECT_FALSE(recognizer.Create(QStringLiteral("en-US"), ocrError));
        EXPECT_TRUE(ocrError.startsWith(QLatin1String("Text recognition cannot start."))) << ocrError.toStdString();
    }

    platform::MediaProbeInfo probe;
    // Set to true beforehand, so that finding it false afterwards proves the failed probe cleared
    // it and did not merely leave a default.
    probe.valid = true;
    EXPECT_FALSE(platform::ProbeMediaFile(QStringLiteral("/dev/null"), false, 0, &probe));
    EXPECT_FALSE(probe.valid);
    platform::TranscodeJob job;
    EXPECT_FALSE(platform::TranscodeToH264(QStringLiteral("/dev/null"), QString(), job));
    EXPECT_TRUE(job.error.startsWith(QLatin1String("Video conversion cannot start."))) << job.error.toStdString();

    QString playbackError;
    EXPECT_EQ(platform::LoadPlaybackLibrary(&playbackError), nullptr);
    EXPECT_TRUE(playbackError.contains(QLatin1String(platform::kPlaybackLibraryFile))) << playbackError.toStdString();

    // No store answers, and nothing is stored or found.
    const platform::secrets::SecretKey key{"org.pelcaro.test", {{"account", "nobody"}}};
    // Starts with four letters in it. After the failed lookup its length must be 0, so that a
    // caller cannot take the old text for a secret that was found.
    platform::crypto::SecretText secret("kept", 4);
    EXPECT_FALSE(platform::secrets::SecretServiceAnswers());
    // Storing, looking up and clearing must all answer Unavailable, which keeps a store that
    // cannot be reached apart from a secret that is not there.
    EXPECT_EQ(platform::secrets::StoreSecret(key, "test", secret), platform::secrets::SecretOutcome::Unavailable);
    EXPECT_EQ(platform::secrets::LookupSecret(key, secret), platform::secrets::SecretOutcome::Unavailable);
    EXPECT_EQ(secret.Length(), 0u);
    EXPECT_EQ(platform::secrets::ClearSecret(key), platform::secrets::SecretOutcome::Unavailable);

    // Without its filter no sandboxed task runs.
    EXPECT_EQ(platform::WriteTaskSeccompFilter(), -1);
}

}  // namespace
