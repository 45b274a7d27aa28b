// The libraries the program opens the first time a feature needs them (the network transfers,
// pages printed as their content, unpacking plugin packs): each opens from beside the
// platform library and answers its interface, one of another version is refused, and where
// they are gone each feature says why and changes nothing.
#include <gtest/gtest.h>

#include <QString>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "cloud/CloudErrors.h"
#include "cloud/CurlExchange.h"
#include "cloud/HttpLibrary.h"
#include "cloud/HttpRequest.h"
#include "platform/modules/FeatureLibrary.h"
#include "plugins/install/PackArchive.h"
#include "plugins/install/PackArchiveLibrary.h"
#include "print-mail/PrintedPageContent.h"
#include "print-mail/PrintedPagesLibrary.h"
#include "support/test_env.h"

namespace fs = std::filesystem;

namespace {

// Set for the child run whose platform library has no library beside it.
constexpr char kChildVariable[] = "PELCARO_TEST_NO_PROGRAM_LIBRARIES";

bool InChildRun() { return std::getenv(kChildVariable) != nullptr; }

struct ProgramLibrary {
    const char* file;
    const char* entry;
    const char* olderEntry;
};

constexpr ProgramLibrary kLibraries[] = {
    {cloud::kHttpLibraryFile, cloud::kHttpLibraryEntry, "pelcaro_http_library_v0"},
    {kPrintedPagesLibraryFile, kPrintedPagesLibraryEntry, "pelcaro_printed_pages_library_v0"},
    {plugins::kPackArchiveLibraryFile, plugins::kPackArchiveLibraryEntry, "pelcaro_pack_archive_library_v0"},
};

TEST(ProgramLibraries, EachOpensFromBesideThePlatformLibraryAndAnOlderOneIsRefused) {
    if (InChildRun())
        GTEST_SKIP() << "the child run has no program libraries";
    QString error;
    EXPECT_NE(cloud::LoadHttpLibrary(&error), nullptr) << error.toStdString();
    EXPECT_NE(LoadPrintedPagesLibrary(&error), nullptr) << error.toStdString();
    EXPECT_NE(plugins::LoadPackArchiveLibrary(&error), nullptr) << error.toStdString();
    const QString beside = platform::FeatureLibraryFolder();
    for (const ProgramLibrary& library : kLibraries) {
        EXPECT_TRUE(platform::FeatureLibrary::Open(beside, library.file, library.entry, error).has_value())
            << library.file << ": " << error.toStdString();
        EXPECT_FALSE(platform::FeatureLibrary::Open(beside, library.file, library.olderEntry, error).has_value())
            << library.file;
        EXPECT_TRUE(error.contains(QLatin1String("does not fit"))) << error.toStdString();
    }
    // With the transfer library, addresses read as before.
    EXPECT_TRUE(cloud::IsSecureOrLoopbackUrl("https://example.org/a"));
    EXPECT_TRUE(cloud::IsSecureOrLoopbackUrl("http://127.0.0.1:8080/a"));
    EXPECT_FALSE(cloud::IsSecureOrLoopbackUrl("http://example.org/a"));
}

// Runs this program again with no library beside its platform library.
TEST(ProgramLibraries, WithoutThemEachFeatureSaysWhy) {
    if (InChildRun())
        GTEST_SKIP() << "the child run itself";
    std::string output;
    EXPECT_EQ(pelcaro_test::RunWithPlatformLibraryAlone(platform::FeatureLibraryFolder().toStdString(), kChildVariable,
                                                        "ProgramLibrariesMissing.*", &output),
              0)
        << output;
    EXPECT_NE(output.find("[       OK ] ProgramLibrariesMissing.EachFeatureSaysWhy"), std::string::npos) << output;
    EXPECT_EQ(output.find("SKIPPED"), std::string::npos) << output;
}

TEST(ProgramLibrariesMissing, EachFeatureSaysWhy) {
    if (!InChildRun())
        GTEST_SKIP() << "runs only as the child of WithoutThemEachFeatureSaysWhy";
    ASSERT_FALSE(fs::exists(fs::path(platform::FeatureLibraryFolder().toStdString()) / cloud::kHttpLibraryFile));

    // Nothing goes to the network, and no address is taken.
    cloud::HttpRequest request;
    QString message;
    int kind = cloud::kCloudOk;
    EXPECT_FALSE(
        request.Open(QStringLiteral("https://127.0.0.1:9/a"), QStringLiteral("GET"), 1000, {}, &message, &kind));
    EXPECT_EQ(kind, cloud::kCloudNetwork);
    EXPECT_TRUE(message.contains(QLatin1String(cloud::kHttpLibraryFile))) << message.toStdString();
    cloud::CurlExchange exchange;
    cloud::ExchangeRequest get;
    get.url = "https://127.0.0.1:9/a";
    EXPECT_FALSE(exchange.Start(get));
    EXPECT_NE(exchange.Failure().text.find(cloud::kHttpLibraryFile), std::string::npos) << exchange.Failure().text;
    long status = 0;
    EXPECT_FALSE(exchange.ReadStatus(status));
    EXPECT_FALSE(cloud::IsSecureOrLoopbackUrl("https://example.org/a"));

    // A pack is not unpacked.
    const fs::path folder = pelcaro_test::NewTempFolder("program-libraries");
    const fs::path pack = folder / "plugin.tar";
    pelcaro_test::WriteFile(pack, std::string(1024, '\0'));
    fs::create_directory(folder / "unpacked");
    std::string packMessage;
    EXPECT_FALSE(plugins::ExtractPluginPack(pack, folder / "unpacked", plugins::PackLimits{}, packMessage));
    EXPECT_NE(packMessage.find(plugins::kPackArchiveLibraryFile), std::string::npos) << packMessage;
    EXPECT_TRUE(fs::is_empty(folder / "unpacked"));

    // The sheets a print job drew stay as they were.
    const fs::path sheets = folder / "sheets.pdf";
    pelcaro_test::WriteFile(sheets, "%PDF-1.7 sheets\n");
    const PrintedContentSource source{pelcaro_test::CorpusLocation() / "001-trivial/minimal-document.pdf", "", 1};
    EXPECT_TRUE(PagesNeedingPictures(source).empty());
    EXPECT_FALSE(PlacePageContent(QString::fromStdString(sheets.string()), source, {PlacedPage{}}, SheetPixels{}));
    EXPECT_EQ(pelcaro_test::ReadFile(sheets), "%PDF-1.7 sheets\n");
}

}  // namespace
