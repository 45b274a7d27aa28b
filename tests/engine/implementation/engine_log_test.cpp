// The engine's log: off until a path is set, then the host's lines and MuPDF's warnings
// of every thread, never a password.
#include <gtest/gtest.h>

#include <thread>

#include "IPDF_Document.h"
#include "pdsdk.h"
#include "support/engine_handles.h"
#include "support/pdf_builder.h"
#include "support/test_env.h"

using namespace pelcaro_test;

namespace {

// Runs one logging session from start to end and then reads the log file back. Lines written
// before the path is set or after it is cleared must be missing, while host lines and MuPDF
// warnings in between must be there. This helper does the two-step load of a locked file,
// returning -1 if the first load did not ask for a password.
int LoadWithPassword(const std::filesystem::path& path, const char* password) {
    DocumentPtr document(PDSDK_NewDocument());
    if (document->LoadFromFile(path.c_str(), 0) != kLoadPassword)
        return -1;
    document->SetPassword(password);
    return document->LoadFromFile(path.c_str(), 0);
}

TEST(EngineLog, WritesHostLinesAndWarningsOnlyWhileOn) {
    const auto folder = NewTempFolder("log");
    const auto log = folder / "engine.log";
    const auto damaged = folder / "damaged.pdf";
    // The broken cross-reference table makes the load repair the file, which yields the warning
    // looked for below.
    WriteFile(damaged, BreakXref(PdfBuilder().AddPages(1).Bytes()));
    const auto locked =
        PdfBuilder().AddPages(1).SetPasswords("user-secret-1", "owner-secret-2").WriteTo(folder / "locked.pdf");

    PDSDK_Log("before the path %d", 1);
    PDSDK_SetLogPath(log.c_str());
    PDSDK_Log("page %d of %s", 3, "report.pdf");
    // MuPDF's warnings on another thread reach the same log.
    std::thread([&] {
        DocumentPtr document(PDSDK_NewDocument());
        EXPECT_EQ(document->LoadFromFile(damaged.c_str(), 0), kLoadSuccess);
    }).join();
    // All three passwords contain "secret", so one search below finds a leak of any of them, right
    // or wrong.
    EXPECT_EQ(LoadWithPassword(locked, "wrong-secret-3"), kLoadPassword);
    EXPECT_EQ(LoadWithPassword(locked, "user-secret-1"), kLoadSuccess);
    PDSDK_SetLogPath(nullptr);
    PDSDK_Log("after the log was turned off");

    const std::string text = ReadFile(log);
    EXPECT_NE(text.find("page 3 of report.pdf\n"), std::string::npos) << text;
    EXPECT_NE(text.find("warning: "), std::string::npos) << text;
    EXPECT_EQ(text.find("before the path"), std::string::npos) << text;
    EXPECT_EQ(text.find("turned off"), std::string::npos) << text;
    EXPECT_EQ(text.find("secret"), std::string::npos) << text;
    EXPECT_EQ(std::filesystem::status(log).permissions() & std::filesystem::perms::group_read,
              std::filesystem::perms::none);
}

}  // namespace
