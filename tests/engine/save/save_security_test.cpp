// Saving with new standard security, changed AES-256 passwords, or none: what qpdf,
// pdftotext and the engine itself read back.
#include <gtest/gtest.h>

#include <ostream>

#include "engine/save/saved_pdf.h"
#include "pdsdk.h"
#include "support/pdf_builder.h"
#include "support/test_env.h"
#include "support/tool_run.h"
#include "support/param_names.h"

using namespace pelcaro_test;
using namespace save_test;

namespace {

// The value is -2064, and that number is what qpdf prints on its P line. Clearing 4 and 2048 takes
// away low and high quality printing, and clearing 8 takes away modification; 1 and 2 are reserved
// bits that PDF wants as zero. Bit 16, copying, stays set, which is why the tests below expect
// extraction to be allowed.
constexpr int32_t kNoPrintNoModify = ~(1 | 2 | 4 | 8 | 2048);

// One unencrypted page plus an XMP packet. The namespace adobe:ns:meta in the packet is the marker
// the metadata check searches for in the raw bytes of the saved file, so it has to stay in this
// string.
std::filesystem::path PlainSource(const std::filesystem::path& folder) {
    PdfBuilder builder;
    builder.AddPage(WordPage("Confidential"));
    builder.SetXmp(
        "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
        "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"/></x:xmpmeta>");
    return builder.WriteTo(folder / "plain.pdf");
}

// The second option makes qpdf print the file key as well, on the line that KeyOf cuts out.
std::string ShowEncryption(const std::filesystem::path& path, const std::string& password) {
    return ToolOutputWithErrors(
        {"qpdf", "--show-encryption", "--show-encryption-key", "--password=" + password, path.string()});
}

// Returns the whole line, label included, without its newline. That is enough to compare two keys;
// an empty result means qpdf showed no key.
std::string KeyOf(const std::string& shown) {
    const size_t at = shown.find("Encryption key = ");
    return at == std::string::npos ? std::string() : shown.substr(at, shown.find('\n', at) - at);
}

struct SecurityCase {
    const char* name;
    int32_t cipher;
    // In bytes: 5 is 40 bits, 16 is 128 and 32 is 256.
    int32_t keyLength;
    bool encryptMetadata;
    const char* revision;  // as qpdf shows it
    const char* method;    // qpdf names none below version 4
};

// gtest finds this by argument-dependent lookup and shows the case name in a failure instead of
// the raw bytes of the struct.
void PrintTo(const SecurityCase& c, std::ostream* os) { *os << c.name; }

class StandardSecurity : public ::testing::TestWithParam<SecurityCase> {};

}  // namespace

// Each case saves the same plain page with one cipher setting, then checks the result from outside
// with qpdf and pdftotext and from inside by opening it again with each password.
TEST_P(StandardSecurity, OpensWithItsPasswordsOnlyAndKeepsThePermissions) {
    const SecurityCase& c = GetParam();
    const auto folder = NewTempFolder(c.name);
    DocumentPtr document = Open(PlainSource(folder));
    ASSERT_TRUE(document);
    const auto target = folder / "secured.pdf";
    // 12 is 8 | 4, the two values save_kinds_test.cpp names kObjectStreams and kProgressive.
    ASSERT_EQ(Save(document.get(), target, 12,
                   [&](IPDF_Creator* creator) {
                       creator->SetStandardSecurity(
                           {kNoPrintNoModify, "owner-pw", "user-pw", c.cipher, c.keyLength, c.encryptMetadata ? 1 : 0});
                   }),
              kSaveDone);

    EXPECT_EQ(QpdfCheck(target, "user-pw"), 0);
    // The user password is not empty, so opening without one has to fail just as a wrong one does.
    EXPECT_NE(QpdfCheck(target), 0);
    EXPECT_NE(QpdfCheck(target, "wrong"), 0);
    EXPECT_EQ(PageWords(target, "user-pw"), std::vector<std::string>{"Confidential"});
    EXPECT_TRUE(PageTexts(target).empty());

    const std::string shown = ShowEncryption(target, "user-pw");
    // The newline in the searched text makes the number match to its end, so a longer number that
    // starts with the same digit does not pass.
    EXPECT_NE(shown.find(std::string("R = ") + c.revision + "\n"), std::string::npos) << shown;
    if (*c.method) {
        EXPECT_NE(shown.find(std::string("stream encryption method: ") + c.method), std::string::npos) << shown;
    }
    EXPECT_NE(shown.find("print low resolution: not allowed"), std::string::npos) << shown;
    EXPECT_NE(shown.find("modify other: not allowed"), std::string::npos) << shown;
    EXPECT_NE(shown.find("extract for any purpose: allowed"), std::string::npos) << shown;
    // Bit 2048 has a meaning only from revision 3 on, so for revision 2 the rights shown above are
    // checked but the exact number is not.
    if (std::string(c.revision) != "2") {
        EXPECT_NE(shown.find("P = " + std::to_string(kNoPrintNoModify) + "\n"), std::string::npos) << shown;
    }

    // The metadata stream is readable in the file exactly when it was left unencrypted.
    const bool plainMetadata = ReadFile(target).find("adobe:ns:meta") != std::string::npos;
    // This holds only while an unencrypted metadata stream is also written uncompressed: a
    // compressed one would hide the marker and fail the plain metadata cases.
    EXPECT_EQ(plainMetadata, !c.encryptMetadata);

    DocumentPtr asUser = Open(target, "user-pw");
    ASSERT_TRUE(asUser);
    EXPECT_EQ(asUser->IsOwner(), 0);
    DocumentPtr asOwner = Open(target, "owner-pw");
    ASSERT_TRUE(asOwner);
    EXPECT_EQ(asOwner->IsOwner(), 1);
}

// The same cipher ends in different revisions. RC4 with 16 bytes is revision 3, but leaving the
// metadata plain needs revision 4, where qpdf starts to name the method. AES is revision 4 with 16
// bytes and revision 5 with 32; revision 6 is asked for by its own cipher constant.
INSTANTIATE_TEST_SUITE_P(Ciphers, StandardSecurity,
                         ::testing::Values(SecurityCase{"rc4_40", kCipherRc4, 5, true, "2", ""},
                                           SecurityCase{"rc4_128", kCipherRc4, 16, true, "3", ""},
                                           SecurityCase{"rc4_128_plain_metadata", kCipherRc4, 16, false, "4", "RC4"},
                                           SecurityCase{"aes_128", kCipherAes, 16, true, "4", "AESv2"},
                                           SecurityCase{"aes_128_plain_metadata", kCipherAes, 16, false, "4", "AESv2"},
                                           SecurityCase{"aes_256_r5", kCipherAes, 32, true, "5", "AESv3"},
                                           SecurityCase{"aes_256_r6", kCipherAesRevision6, 32, true, "6", "AESv3"}),
                         pelcaro_test::CaseName());

// Document, passwords and permissions are the same in both saves, so the keys can differ only if
// each save brings in something new of its own.
TEST(StandardSecurityKeys, TwoSavesInTheSameSecondGetDifferentKeys) {
    const auto folder = NewTempFolder("keys");
    DocumentPtr document = Open(PlainSource(folder));
    ASSERT_TRUE(document);
    std::string keys[2];
    for (int i = 0; i < 2; ++i) {
        const auto target = folder / ("secured" + std::to_string(i) + ".pdf");
        ASSERT_EQ(Save(document.get(), target, 0,
                       [](IPDF_Creator* c) {
                           // -4 clears just the two reserved bits, which grants every permission.
                           c->SetStandardSecurity({-4, "o", "u", kCipherAesRevision6, 32, 1});
                       }),
                  kSaveDone);
        keys[i] = KeyOf(ShowEncryption(target, "u"));
    }
    EXPECT_FALSE(keys[0].empty());
    EXPECT_NE(keys[0], keys[1]);
}

// The PDF standard lets the user password stand in for a missing owner password, and then whoever
// knows the user password opens the file as owner. The engine and qpdf must both still take "u" as
// the user password only.
TEST(StandardSecurityKeys, AnEmptyOwnerPasswordDoesNotHandOutOwnerRights) {
    const auto folder = NewTempFolder("empty-owner");
    DocumentPtr document = Open(PlainSource(folder));
    ASSERT_TRUE(document);
    const auto target = folder / "secured.pdf";
    ASSERT_EQ(Save(document.get(), target, 0,
                   [](IPDF_Creator* c) {
                       c->SetStandardSecurity({kNoPrintNoModify, nullptr, "u", kCipherAes, 16, 1});
                   }),
              kSaveDone);
    DocumentPtr reopened = Open(target, "u");
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->IsOwner(), 0);
    EXPECT_NE(ShowEncryption(target, "u").find("Supplied password is user password"), std::string::npos);
}

// The source is opened with its owner password. Afterwards qpdf and pdftotext have to read the
// copy with no password at all.
TEST(RemovedSecurity, EncryptedSourceIsWrittenInTheClear) {
    const auto folder = NewTempFolder("remove");
    PdfBuilder builder;
    builder.AddPage(WordPage("Opened")).SetPasswords("u", "o", TestCipher::Aes128);
    DocumentPtr document = Open(builder.WriteTo(folder / "locked.pdf"), "o");
    ASSERT_TRUE(document);
    const auto target = folder / "open.pdf";
    ASSERT_EQ(Save(document.get(), target, 12, [](IPDF_Creator* c) { c->RemoveSecurity(); }), kSaveDone);
    EXPECT_EQ(QpdfCheck(target), 0);
    EXPECT_EQ(PageWords(target), std::vector<std::string>{"Opened"});
}

// The document is opened with the user password alone, yet the owner password has to work on the
// copy too. Both flag sets are tried, as each must carry the old security over.
TEST(KeptSecurity, EncryptedSourceSavedAsItIsKeepsItsPasswords) {
    const auto folder = NewTempFolder("keep");
    PdfBuilder builder;
    builder.AddPage(WordPage("Kept")).SetPasswords("u", "o", TestCipher::Rc4_128);
    DocumentPtr document = Open(builder.WriteTo(folder / "locked.pdf"), "u");
    ASSERT_TRUE(document);
    for (uint32_t flags : {0u, 12u}) {
        const auto target = folder / ("kept" + std::to_string(flags) + ".pdf");
        ASSERT_EQ(Save(document.get(), target, flags), kSaveDone);
        EXPECT_EQ(QpdfCheck(target, "u"), 0);
        EXPECT_EQ(QpdfCheck(target, "o"), 0);
        EXPECT_NE(QpdfCheck(target), 0);
        EXPECT_EQ(PageWords(target, "u"), std::vector<std::string>{"Kept"});
    }
}

namespace {

struct Aes256Case {
    const char* name;
    const char* owner;  // null: not given
    const char* user;
    // Which passwords open the result: the old ones ("u0", "o0") and the new ones.
    std::vector<std::string> opening;
    // Old passwords that were replaced, or new ones that were never set.
    std::vector<std::string> refused;
};

void PrintTo(const Aes256Case& c, std::ostream* os) { *os << c.name; }

class Aes256Passwords : public ::testing::TestWithParam<Aes256Case> {};

}  // namespace

// The source is opened as owner, then saved with new permissions and whichever passwords the case
// gives. Each password that opens the result must also show the new P value.
TEST_P(Aes256Passwords, NewPasswordsReplaceTheOldOnesAndPermissionsChange) {
    const Aes256Case& c = GetParam();
    const auto folder = NewTempFolder(c.name);
    PdfBuilder builder;
    builder.AddPage(WordPage("Guarded")).SetPasswords("u0", "o0", TestCipher::Aes256);
    DocumentPtr document = Open(builder.WriteTo(folder / "aes256.pdf"), "o0");
    ASSERT_TRUE(document);
    const auto target = folder / "changed.pdf";
    ASSERT_EQ(
        Save(document.get(), target, 12,
             [&](IPDF_Creator* creator) { creator->SetAES256Security(kNoPrintNoModify, c.owner, c.user, 0, 0, 1); }),
        kSaveDone);
    for (const std::string& password : c.opening) {
        EXPECT_EQ(QpdfCheck(target, password), 0) << password;
        EXPECT_EQ(PageWords(target, password), std::vector<std::string>{"Guarded"}) << password;
        EXPECT_NE(ShowEncryption(target, password).find("P = " + std::to_string(kNoPrintNoModify) + "\n"),
                  std::string::npos);
    }
    for (const std::string& password : c.refused)
        EXPECT_NE(QpdfCheck(target, password), 0) << password;
}

// A null password does not mean the same on both sides. With only a new owner, the old user
// password u0 lives on. With only a new user, the old owner password o0 is refused as well,
// because the AES-256 owner hash takes in the U entry, which the new user password changes. With
// neither, both old ones keep working.
INSTANTIATE_TEST_SUITE_P(Changes, Aes256Passwords,
                         ::testing::Values(Aes256Case{"both", "o1", "u1", {"u1", "o1"}, {"u0", "o0"}},
                                           Aes256Case{"owner_only", "o1", nullptr, {"u0", "o1"}, {"o0"}},
                                           Aes256Case{"user_only", nullptr, "u1", {"u1"}, {"u0", "o0"}},
                                           Aes256Case{"permissions_only", nullptr, nullptr, {"u0", "o0"}, {"u1"}}),
                         pelcaro_test::CaseName());

// SetAES256Security must leave a document that is not AES-256 alone: the old user password still
// opens the copy, the new one does not, and the revision stays 4.
TEST(Aes256PasswordsOnOlderSecurity, Revision4SourceKeepsItsSecurity) {
    const auto folder = NewTempFolder("aes256-on-r4");
    PdfBuilder builder;
    builder.AddPage(WordPage("Older")).SetPasswords("u0", "o0", TestCipher::Aes128);
    DocumentPtr document = Open(builder.WriteTo(folder / "r4.pdf"), "u0");
    ASSERT_TRUE(document);
    const auto target = folder / "saved.pdf";
    ASSERT_EQ(Save(document.get(), target, 12, [](IPDF_Creator* c) { c->SetAES256Security(-4, "o1", "u1", 0, 0, 1); }),
              kSaveDone);
    EXPECT_EQ(QpdfCheck(target, "u0"), 0);
    EXPECT_NE(QpdfCheck(target, "u1"), 0);
    EXPECT_NE(ShowEncryption(target, "u0").find("R = 4\n"), std::string::npos);
}
