// Every file of the shared corpus opens with the page count its index gives.
#include <gtest/gtest.h>
#include <json/json.h>

#include <fstream>
#include <memory>

#include "IPDF_Document.h"
#include "IPDF_Page.h"
#include "pdsdk.h"
#include "support/test_env.h"
#include "support/engine_handles.h"

using namespace pelcaro_test;

namespace {

// The pages of the file whose page tree was lost: the three page objects that are left.
constexpr int kPagesLeft = 3;

}  // namespace

TEST(CorpusOpen, EveryFileOpensWithItsPageCount) {
    PELCARO_REQUIRE_CORPUS();
    std::ifstream index(CorpusDir() / "files.json");
    Json::Value root;
    ASSERT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), index, &root, nullptr));
    int opened = 0;
    // The index drives the loop, so a file that lies in the folder but is not listed is not
    // opened.
    for (const Json::Value& entry : root["data"]) {
        const std::string relative = entry["path"].asString();
        const auto path = CorpusDir() / relative;
        if (!std::filesystem::exists(path))
            continue;  // listed but not shipped (too large)
        SCOPED_TRACE(relative);
        DocumentPtr document(PDSDK_NewDocument());
        int result = document->LoadFromFile(path.c_str(), 0);
        // For the file without its page tree the index count does not apply; the engine can find
        // only the page objects that remain.
        const int pages = relative == kCorpusLostPageTree ? kPagesLeft : entry["pages"].asInt();
        if (entry["encrypted"].asBool()) {
            // The first load must fail asking for a password. The password is then set on the same
            // document object, and the file is loaded a second time.
            ASSERT_EQ(result, kLoadPassword);
            document->SetPassword("openpassword");
            result = document->LoadFromFile(path.c_str(), 0);
        }
        // This ends the whole test, not just this file's turn, because the page count and sizes
        // mean nothing without a loaded document.
        ASSERT_EQ(result, kLoadSuccess);
        EXPECT_EQ(document->GetPageCount(), pages);
        // The engine writes one width and one height for each page, so both arrays take their
        // length from the page count.
        std::vector<float> widths(document->GetPageCount()), heights(document->GetPageCount());
        document->GetPageSizes(document->GetPageCount(), widths.data(), heights.data());
        for (size_t i = 0; i < widths.size(); ++i) {
            EXPECT_GT(widths[i], 0);
            EXPECT_GT(heights[i], 0);
        }
        ++opened;
    }
    // Absent files are skipped, so without this check an index whose files are all missing would
    // pass.
    EXPECT_GT(opened, 20);
}

TEST(CorpusOpen, EncryptedSampleFromTestData) {
    DocumentPtr document(PDSDK_NewDocument());
    const auto path = TestDataDir() / "libreoffice-writer-password.pdf";
    ASSERT_EQ(document->LoadFromFile(path.c_str(), 0), kLoadPassword);
    // The file opens with this password too, and it gives owner rights, which the IsOwner check
    // below confirms.
    document->SetPassword("permissionpassword");
    ASSERT_EQ(document->LoadFromFile(path.c_str(), 0), kLoadSuccess);
    EXPECT_EQ(document->IsOwner(), 1);
}
