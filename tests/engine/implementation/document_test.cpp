// Making and loading documents: results, passwords, pages and their sizes, security.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "IPDF_Document.h"
#include "IPDF_Page.h"
#include "pdsdk.h"
#include "pdsdk_document_queries.h"
#include "support/pdf_builder.h"
#include "support/test_env.h"
#include "support/engine_handles.h"

using namespace pelcaro_test;

namespace {

using PagePtr = Released<IPDF_Page>;

// Drives documents through the engine's public interface and checks result codes, page counts,
// permissions and page sizes. Most input comes from PdfBuilder, written to a fresh temporary
// folder or passed in memory, so no sample files are needed. Locked files follow a fixed order: a
// first load answers kLoadPassword, SetPassword supplies a password, and a second load of the same
// source tries it. Pages are declared after their document, so they are released before it when a
// test ends.
DocumentPtr NewDocument() { return DocumentPtr(PDSDK_NewDocument()); }

int LoadPath(IPDF_Document& document, const std::filesystem::path& path) {
    return document.LoadFromFile(path.c_str(), 0);
}

}  // namespace

// A refused CreateNew leaves the document unused, so the valid call after it still succeeds. Once
// pages exist, a further call is refused, and the count of 3 shows that it neither added to nor
// replaced them.
TEST(DocumentCreate, MakesBlankPagesOnce) {
    auto document = NewDocument();
    EXPECT_EQ(document->CreateNew(0, 842, 1), 0);
    ASSERT_EQ(document->CreateNew(595, 842, 3), 1);
    EXPECT_EQ(document->CreateNew(595, 842, 1), 0);
    EXPECT_EQ(document->GetPageCount(), 3);
    // Page indexes start at 0, so 2 is the last of three pages and 3, tried below, gives null.
    PagePtr page(document->LoadPage(2));
    ASSERT_TRUE(page);
    PageRect media{}, crop{};
    ASSERT_TRUE(page->GetMediaBox(&media));
    ASSERT_TRUE(page->GetCropBox(&crop));
    EXPECT_FLOAT_EQ(media.right, 595);
    EXPECT_FLOAT_EQ(media.top, 842);
    EXPECT_FLOAT_EQ(crop.right, 595);
    EXPECT_EQ(document->LoadPage(3), nullptr);
    // With no encryption there is nothing to restrict: every permission bit is set and the caller
    // counts as owner.
    EXPECT_EQ(document->GetPermissions(), 0xFFFFFFFFu);
    EXPECT_EQ(document->IsOwner(), 1);
    EXPECT_EQ(document->IsEncrypted(), 0);

    // Zero pages is a valid request, unlike the zero width above.
    auto empty = NewDocument();
    ASSERT_EQ(empty->CreateNew(100, 100, 0), 1);
    EXPECT_EQ(empty->GetPageCount(), 0);
}

TEST(DocumentLoad, ResultCodes) {
    const auto folder = NewTempFolder("load");
    const std::string good = PdfBuilder().AddPages(2).Bytes();
    WriteFile(folder / "text.pdf", "This is plain text, not a PDF at all.\n");
    WriteFile(folder / "empty.pdf", "");
    // Forty bytes of a good file are not enough to load, while the whole file with a damaged
    // cross-reference table still opens with both pages.
    WriteFile(folder / "truncated.pdf", good.substr(0, 40));
    WriteFile(folder / "repairable.pdf", BreakXref(good));
    WriteFile(folder / "good.pdf", good);

    struct Case {
        std::filesystem::path path;
        int result;
        // Compared only when the load succeeds; the 0 in the failing rows is never checked.
        int pages;
    };
    // A folder is reported like a missing file, as something that cannot be opened. An empty file
    // can be opened but holds no PDF, so it gets the other code.
    const Case cases[] = {
        {folder / "missing.pdf", kLoadCannotOpen, 0}, {folder, kLoadCannotOpen, 0},
        {folder / "text.pdf", kLoadNotPdf, 0},        {folder / "empty.pdf", kLoadNotPdf, 0},
        {folder / "truncated.pdf", kLoadNotPdf, 0},   {folder / "repairable.pdf", kLoadSuccess, 2},
        {folder / "good.pdf", kLoadSuccess, 2},
    };
    for (const Case& c : cases) {
        auto document = NewDocument();
        EXPECT_EQ(LoadPath(*document, c.path), c.result) << c.path;
        if (c.result == kLoadSuccess) {
            EXPECT_EQ(document->GetPageCount(), c.pages) << c.path;
        }
    }
}

TEST(DocumentLoad, FromMemoryAndWidePath) {
    const std::string bytes = PdfBuilder().AddPages(3).Bytes();
    auto document = NewDocument();
    // A null pointer with a size and a valid pointer with size 0 are both refused as "not a PDF",
    // and neither stops the same document from loading good bytes next.
    EXPECT_EQ(document->LoadFromMemory(nullptr, 10), kLoadNotPdf);
    EXPECT_EQ(document->LoadFromMemory(bytes.data(), 0), kLoadNotPdf);
    ASSERT_EQ(document->LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size())), kLoadSuccess);
    EXPECT_EQ(document->GetPageCount(), 3);

    // The name mixes accented Latin and Chinese characters, so it is found only if the UTF-16 path
    // is converted to the file system's form without loss.
    const auto path = NewTempFolder("wide") / "Ünïcødé 文件.pdf";
    WriteFile(path, bytes);
    auto wide = NewDocument();
    EXPECT_EQ(wide->LoadFromFileW(u"/nonexistent/é.pdf", 0), kLoadCannotOpen);
    const std::u16string widePath = std::filesystem::path(path).u16string();
    ASSERT_EQ(wide->LoadFromFileW(widePath.c_str(), 0), kLoadSuccess);
    EXPECT_EQ(wide->GetPageCount(), 3);
}

TEST(DocumentPassword, EachCipherAsksThenOpens) {
    const TestCipher ciphers[] = {TestCipher::Rc4_128, TestCipher::Aes128, TestCipher::Aes256};
    for (TestCipher cipher : ciphers) {
        const auto path = NewTempFolder("password") / "locked.pdf";
        // The last two arguments are the printing and copying rights, here denied and allowed; the
        // permission checks below depend on them.
        PdfBuilder().AddPages(1).SetPasswords("user1", "owner1", cipher, false, true).WriteTo(path);
        auto document = NewDocument();
        document->SetPassword("user1");  // before the first load: no effect
        // Reports kLoadPassword although the right password was set just before: a password counts
        // only once a load has asked for it. The wrong one then gets the same answer and leaves
        // the document ready for another try.
        ASSERT_EQ(LoadPath(*document, path), kLoadPassword);
        document->SetPassword("wrong");
        ASSERT_EQ(LoadPath(*document, path), kLoadPassword);
        document->SetPassword("user1");
        ASSERT_EQ(LoadPath(*document, path), kLoadSuccess);
        EXPECT_EQ(document->GetPageCount(), 1);
        EXPECT_EQ(document->IsEncrypted(), 1);
        EXPECT_EQ(document->IsOwner(), 0);
        // In the PDF permission bits, 4 stands for printing and 16 for copying. One is clear and
        // the other set, so a result of all zeros or all ones would fail.
        EXPECT_EQ(document->GetPermissions() & 4u, 0u) << "printing was not allowed";
        EXPECT_NE(document->GetPermissions() & 16u, 0u) << "copying was allowed";

        const std::string owner = "owner1";
        // The length is passed explicitly: 6 for "owner1" and 4 for "nope".
        EXPECT_EQ(document->CheckPassword(reinterpret_cast<const uint8_t*>(owner.data()), 6, 1), 1);
        EXPECT_EQ(document->CheckPassword(reinterpret_cast<const uint8_t*>("nope"), 4, 1), 0);
        // Checking passwords leaves the document readable.
        PagePtr page(document->LoadPage(0));
        EXPECT_TRUE(page);

        // Starts at -1, which is neither expected code, so an output left unwritten fails the
        // check.
        int cipherCode = -1;
        const uint8_t* key = nullptr;
        int keyLength = 0;
        EXPECT_EQ(document->GetCryptInfo(&cipherCode, &key, &keyLength), 1);
        // Both AES variants share code 2, so only the key length, in bytes, tells them apart: 16
        // for AES-128 and 32 for AES-256.
        EXPECT_EQ(cipherCode, cipher == TestCipher::Rc4_128 ? 1 : 2);
        EXPECT_EQ(keyLength, cipher == TestCipher::Aes256 ? 32 : 16);

        // A new document is used because the first is already open as user. The same file opened
        // with the owner password has all rights, printing included.
        auto asOwner = NewDocument();
        ASSERT_EQ(LoadPath(*asOwner, path), kLoadPassword);
        asOwner->SetPassword("owner1");
        ASSERT_EQ(LoadPath(*asOwner, path), kLoadSuccess);
        EXPECT_EQ(asOwner->IsOwner(), 1);
        EXPECT_EQ(asOwner->GetPermissions(), 0xFFFFFFFFu);
    }
}

// A file anyone may open still takes its owner password, which lifts its restrictions; a
// wrong password opens it with the user's rights, as no password would.
TEST(DocumentPassword, OwnerPasswordCountsWhenNoneIsNeeded) {
    const auto path = NewTempFolder("password") / "restricted.pdf";
    // The empty user password lets the file open without asking; printing and copying are both
    // denied to the user.
    PdfBuilder().AddPages(1).SetPasswords("", "owner1", TestCipher::Aes256, false, false).WriteTo(path);
    struct Case {
        const char* password;
        int owner;
    };
    for (const Case& c : {Case{nullptr, 0}, Case{"owner1", 1}, Case{"wrong", 0}}) {
        auto document = NewDocument();
        // Succeeds at once, yet it must come before SetPassword, since a password set before the
        // first load has no effect. The second load then applies it.
        ASSERT_EQ(LoadPath(*document, path), kLoadSuccess);
        if (c.password) {
            document->SetPassword(c.password);
            ASSERT_EQ(LoadPath(*document, path), kLoadSuccess) << c.password;
        }
        EXPECT_EQ(document->IsOwner(), c.owner) << (c.password ? c.password : "no password");
        // Compares two truth values: for "wrong" the printing bit is clear and owner is 0, so both
        // sides are false and the check passes.
        EXPECT_EQ((document->GetPermissions() & 4u) != 0, c.owner == 1) << "printing only for the owner";
    }
}

// A load that asked for a password keeps what it parsed for the next try, but only while the
// source is the same: a file written anew at its path, or other memory, is read again.
TEST(DocumentPassword, ATryAfterTheSourceChangedReadsTheNewBytes) {
    struct Case {
        const char* name;
        PdfBuilder replacement;
        const char* password;  // for the try after the change
        int pages;
    };
    // Data kept from the old file would show up in each row. In the first, "user1" would also open
    // the old file, but with 1 page instead of 3. In the others the new password does not fit the
    // old file, so the load itself would fail.
    const Case cases[] = {
        {"a plain file", PdfBuilder().AddPages(3), "user1", 3},
        {"a file with another password", PdfBuilder().AddPages(2).SetPasswords("user2", "owner2"), "user2", 2},
        // Same builder, same size: only the file's times tell the new bytes from the old.
        {"the same size with another password", PdfBuilder().AddPages(1).SetPasswords("user3", "owner1"), "user3", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = NewTempFolder("password-source") / "locked.pdf";
        PdfBuilder().AddPages(1).SetPasswords("user1", "owner1").WriteTo(path);
        auto document = NewDocument();
        ASSERT_EQ(LoadPath(*document, path), kLoadPassword);
        // Overwrites the file between the two tries while the document still holds what it parsed
        // from the old one.
        c.replacement.WriteTo(path);
        document->SetPassword(c.password);
        ASSERT_EQ(LoadPath(*document, path), kLoadSuccess);
        EXPECT_EQ(document->GetPageCount(), c.pages);
    }

    // Both strings stay alive through both loads, so the two buffers have different addresses.
    const std::string first = PdfBuilder().AddPages(1).SetPasswords("user1", "owner1").Bytes();
    const std::string second = PdfBuilder().AddPages(2).SetPasswords("user2", "owner2").Bytes();
    auto document = NewDocument();
    ASSERT_EQ(document->LoadFromMemory(first.data(), static_cast<uint32_t>(first.size())), kLoadPassword);
    document->SetPassword("user2");
    ASSERT_EQ(document->LoadFromMemory(second.data(), static_cast<uint32_t>(second.size())), kLoadSuccess);
    EXPECT_EQ(document->GetPageCount(), 2);
}

// Loaded with no password, an AES-256 file opens as the empty password opens it: as user,
// as owner too when both passwords are empty, not at all when only the owner's is empty.
// A damaged /Perms entry changes none of this.
TEST(DocumentPassword, EmptyPasswordOpensAes256AsItShould) {
    struct Case {
        const char* user;
        const char* owner;
        bool damagedPerms;
        int result;
        // Expected IsOwner answer, looked at only when the load succeeds.
        int owns;
    };
    const Case cases[] = {
        {"", "owner1", false, kLoadSuccess, 0},       {"", "", false, kLoadSuccess, 1},
        {"user1", "owner1", false, kLoadPassword, 0}, {"user1", "", false, kLoadPassword, 0},
        {"", "owner1", true, kLoadSuccess, 0},
    };
    for (const Case& c : cases) {
        const std::string label =
            std::string("user '") + c.user + "' owner '" + c.owner + "'" + (c.damagedPerms ? " damaged /Perms" : "");
        std::string bytes = PdfBuilder()
                                .AddPages(2)
                                .SetInfo("Keywords", "relief")
                                .SetPasswords(c.user, c.owner, TestCipher::Aes256)
                                .Bytes();
        if (c.damagedPerms) {
            // The searched text is 8 characters long, so perms + 8 is the first hex digit of the
            // value. Swapping one digit for a different one keeps the file's length, so the
            // offsets in its cross-reference table still hold.
            const size_t perms = bytes.find("/Perms <");
            ASSERT_NE(perms, std::string::npos) << label;
            char& digit = bytes[perms + 8];
            digit = digit == '0' ? '1' : '0';
        }
        auto document = NewDocument();
        ASSERT_EQ(document->LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size())), c.result) << label;
        if (c.result != kLoadSuccess)
            continue;
        EXPECT_EQ(document->GetPageCount(), 2) << label;
        EXPECT_EQ(document->IsOwner(), c.owns) << label;
        // Strings are encrypted but numbers are not, so the page count alone could not show that
        // the right key was derived.
        char keywords[32] = {};
        PDSDK_GetDocumentKeywords(document.get(), keywords, sizeof keywords);
        EXPECT_STREQ(keywords, "relief") << label << ": strings decrypt with the key of the empty password";
    }
}

TEST(DocumentPages, SizesFollowCropBoxAndRotation) {
    TestPage portrait;
    portrait.width = 300;
    portrait.height = 500;
    TestPage turned = portrait;
    turned.rotate = 90;
    const std::string bytes = PdfBuilder().AddPage(portrait).AddPage(turned).Bytes();
    auto document = NewDocument();
    ASSERT_EQ(document->LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size())), kLoadSuccess);

    // Four slots for two pages, filled with -1: slot 2 must keep its -1, which shows that writing
    // stops at the last page.
    float widths[4] = {-1, -1, -1, -1};
    float heights[4] = {-1, -1, -1, -1};
    document->GetPageSizes(4, widths, heights);
    EXPECT_FLOAT_EQ(widths[0], 300);
    EXPECT_FLOAT_EQ(heights[0], 500);
    // The quarter turn swaps the sides, so 300 by 500 is reported as 500 by 300.
    EXPECT_FLOAT_EQ(widths[1], 500);
    EXPECT_FLOAT_EQ(heights[1], 300);
    EXPECT_FLOAT_EQ(widths[2], -1);

    PagePtr page(document->LoadPage(1));
    ASSERT_TRUE(page);
    // Rotation is counted in quarter turns, so 90 degrees reads as 1. Setting -1 is kept as it is,
    // while 6 drops a full turn and becomes 2.
    EXPECT_EQ(page->GetRotation(), 1);
    page->SetRotation(-1);
    EXPECT_EQ(page->GetRotation(), -1);
    page->SetRotation(6);
    EXPECT_EQ(page->GetRotation(), 2);
    // After a half turn the width is 300 again, so the size follows the rotation just set and not
    // the 90 degrees in the file.
    EXPECT_FLOAT_EQ(page->GetWidth(), 300);

    PagePtr byDict(document->LoadPageByDict(page->GetPageDict()));
    ASSERT_TRUE(byDict);
    EXPECT_EQ(byDict->GetPageDict(), page->GetPageDict());
}

TEST(DocumentSecurity, PlainFileGrantsEverything) {
    const std::string bytes = PdfBuilder().AddPages(1).Bytes();
    auto document = NewDocument();
    ASSERT_EQ(document->LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size())), kLoadSuccess);
    EXPECT_EQ(document->IsEncrypted(), 0);
    EXPECT_EQ(document->IsOwner(), 1);
    EXPECT_EQ(document->GetPermissions(), 0xFFFFFFFFu);
    EXPECT_EQ(document->IsMetadataEncrypted(), 0);
    EXPECT_EQ(document->HasXRefStream(), 0);
    int cipher = 0;
    const uint8_t* key = nullptr;
    int length = 0;
    // Returns 0 because a plain file has no cipher or key to report.
    EXPECT_EQ(document->GetCryptInfo(&cipher, &key, &length), 0);
}
