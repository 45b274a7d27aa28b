// Every kind of full save against what the written file must be: sound to qpdf, read by qpdf
// and pdftotext with exactly the passwords it should take and the permissions asked for, open
// to an update appended to it, and a save over it that stops on its way leaves it as it was.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/save/saved_pdf.h"
#include "pdsdk.h"
#include "support/param_names.h"
#include "support/pdf_builder.h"
#include "support/test_env.h"
#include "support/tool_run.h"

using namespace pelcaro_test;
using namespace save_test;

namespace {

constexpr int kPages = 40;
constexpr uint32_t kObjectStreams = 8;
constexpr uint32_t kProgressive = 4;
constexpr uint32_t kIncremental = 1;
// Neither printing nor changes; copying and the rest allowed.
constexpr int32_t kNoPrintNoChange = ~(1 | 2 | 4 | 8 | 2048);

enum class Source { kPlain, kAes256 };

struct SaveKind {
    const char* name;
    Source source;
    uint32_t flags;
    void (*secure)(IPDF_Creator*);  // null: the source's security stays
    const char* user;               // opens the file written; empty for a file anyone opens
    const char* owner;
    const char* permissions;  // qpdf's P line of the file written; empty without security
};

void PrintTo(const SaveKind& kind, std::ostream* os) { *os << kind.name; }

void Aes256R6(IPDF_Creator* c) {
    c->SetStandardSecurity({kNoPrintNoChange, "owner", "user", kCipherAesRevision6, 32, 1});
}
void Aes256R5(IPDF_Creator* c) { c->SetStandardSecurity({kNoPrintNoChange, "owner", "user", kCipherAes, 32, 1}); }
void Aes256PlainMetadata(IPDF_Creator* c) {
    c->SetStandardSecurity({kNoPrintNoChange, "owner", "user", kCipherAesRevision6, 32, 0});
}
void Aes128(IPDF_Creator* c) { c->SetStandardSecurity({kNoPrintNoChange, "owner", "user", kCipherAes, 16, 1}); }
void NoSecurity(IPDF_Creator* c) { c->RemoveSecurity(); }

const std::string kP = "P = " + std::to_string(kNoPrintNoChange);

std::filesystem::path WriteSource(const std::filesystem::path& folder, Source source) {
    PdfBuilder builder;
    for (int i = 0; i < kPages; ++i)
        builder.AddPage(WordPage("Page" + std::to_string(i), 16, 0x2040F0u + i));
    if (source == Source::kAes256)
        builder.SetPasswords("u0", "o0", TestCipher::Aes256);
    return builder.WriteTo(folder / "source.pdf");
}

std::vector<std::string> ExpectedWords() {
    std::vector<std::string> words;
    for (int i = 0; i < kPages; ++i)
        words.push_back("Page" + std::to_string(i));
    return words;
}

std::string ShownEncryption(const std::filesystem::path& path, const std::string& password) {
    return ToolOutputWithErrors({"qpdf", "--show-encryption", "--password=" + password, path.string()});
}

class IgnoredPause : public IPDF_PauseHandler {
public:
    int ShouldPause() override { return 1; }
};

class CancelAtOnce : public IPDF_Progress {
public:
    int IsCancelled() override { return 1; }
    void SetRange(float, float) override {}
    void SetPos(float) override {}
};

class SaveKinds : public ::testing::TestWithParam<SaveKind> {};

}  // namespace

TEST_P(SaveKinds, TheFileWrittenChecksOutTakesAnUpdateAndSurvivesAStoppedSave) {
    const SaveKind& kind = GetParam();
    const auto folder = NewTempFolder(kind.name);
    const bool sourceLocked = kind.source == Source::kAes256;
    DocumentPtr document = Open(WriteSource(folder, kind.source), sourceLocked ? "o0" : "");
    ASSERT_TRUE(document);
    const auto target = folder / "saved.pdf";
    ASSERT_EQ(Save(document.get(), target, kind.flags,
                   [&](IPDF_Creator* c) {
                       if (kind.secure)
                           kind.secure(c);
                   }),
              kSaveDone);

    const std::string user = kind.user;
    EXPECT_EQ(QpdfCheck(target, user), 0);
    EXPECT_EQ(PageWords(target, user), ExpectedWords());
    if (!user.empty()) {
        EXPECT_NE(QpdfCheck(target), 0);
        EXPECT_NE(QpdfCheck(target, "wrong"), 0);
        EXPECT_TRUE(PageTexts(target).empty());
        EXPECT_EQ(PageWords(target, kind.owner), ExpectedWords());
        const std::string shown = ShownEncryption(target, user);
        EXPECT_NE(shown.find(std::string(kind.permissions) + "\n"), std::string::npos) << shown;
        DocumentPtr asUser = Open(target, user);
        ASSERT_TRUE(asUser);
        EXPECT_EQ(asUser->IsOwner(), 0);
    }

    // An update appended to the file written keeps its bytes and its security.
    DocumentPtr written = Open(target, kind.owner);
    ASSERT_TRUE(written);
    if (!user.empty()) {
        EXPECT_EQ(written->IsOwner(), 1);
    }
    written->SetTitle("Updated");
    const auto updated = folder / "updated.pdf";
    ASSERT_EQ(Save(written.get(), updated, kIncremental), kSaveDone);
    const std::string before = ReadFile(target);
    const std::string after = ReadFile(updated);
    ASSERT_GT(after.size(), before.size());
    EXPECT_EQ(after.compare(0, before.size(), before), 0);
    EXPECT_EQ(QpdfCheck(updated, user), 0);
    EXPECT_STREQ(Open(updated, kind.owner)->GetTitle(), "Updated");

    // The same save over the file written, stopped at its first step, leaves the file alone.
    CreatorPtr creator(PDSDK_NewCreator());
    ASSERT_TRUE(creator->Attach(document.get(), kind.flags | kProgressive));
    if (kind.secure)
        kind.secure(creator.get());
    IgnoredPause pause;
    CancelAtOnce progress;
    EXPECT_EQ(creator->SaveToFile(target.c_str(), &pause, &progress), kSaveCancelled);
    EXPECT_EQ(ReadFile(target), before);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SaveKinds,
    ::testing::Values(
        SaveKind{"classic", Source::kPlain, 0, nullptr, "", "", ""},
        SaveKind{"object_streams", Source::kPlain, kObjectStreams, nullptr, "", "", ""},
        SaveKind{"aes256_r6_object_streams", Source::kPlain, kObjectStreams, Aes256R6, "user", "owner", kP.c_str()},
        SaveKind{"aes256_r6_classic", Source::kPlain, 0, Aes256R6, "user", "owner", kP.c_str()},
        SaveKind{"aes256_r5_object_streams", Source::kPlain, kObjectStreams, Aes256R5, "user", "owner", kP.c_str()},
        SaveKind{"aes256_plain_metadata", Source::kPlain, kObjectStreams, Aes256PlainMetadata, "user", "owner",
                 kP.c_str()},
        SaveKind{"aes128_object_streams", Source::kPlain, kObjectStreams, Aes128, "user", "owner", kP.c_str()},
        SaveKind{"new_aes256_over_aes256", Source::kAes256, kObjectStreams, Aes256R6, "user", "owner", kP.c_str()},
        SaveKind{"kept_aes256", Source::kAes256, kObjectStreams, nullptr, "u0", "o0", "P = -4"},
        SaveKind{"security_removed", Source::kAes256, kObjectStreams, NoSecurity, "", "", ""}),
    pelcaro_test::CaseName());
