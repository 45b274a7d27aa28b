// What a save with new security writes, read back by qpdf and pdftotext: the cipher and its
// key length, the permission value, the metadata choice, which passwords open the file; and
// that removing security leaves a plain file.
#include <QFileInfo>

#include <chrono>
#include <regex>
#include <thread>

#include "app/frame/scripted_services.h"
#include "document/PdfDocument.h"
#include "document/DocumentLoader.h"
#include "security/PermissionModel.h"
#include "security_fixture.h"
#include "support/tool_run.h"

namespace {

using namespace security_test;
namespace pm = permission_model;

// Saves copies of a document with new, removed or updated security and lets command line tools
// judge the written file, so the program's own reader is not the only witness. SaveWith carries
// the main path: copy, load with a scripted password, attach the security, save in place, return
// the path. The helpers above it run qpdf and hand back its text or its exit code. The last test
// does the loading and saving itself, because there the save has to fail.
std::string ShowEncryption(const std::filesystem::path& file, const std::string& password) {
    std::string out;
    pelcaro_test::RunTool({"qpdf", "--show-encryption", "--password=" + password, file}, &out);
    return out;
}

// The /Encrypt dictionary as qpdf shows it.
std::string EncryptDictionary(const std::filesystem::path& file, const std::string& password) {
    // Two runs are needed: the trailer holds only a reference such as "/Encrypt 12 0 R", and the
    // number found there names the object to show next.
    std::string trailer;
    pelcaro_test::RunTool({"qpdf", "--show-object=trailer", "--password=" + password, file}, &trailer);
    std::smatch match;
    // A file without such a reference gives an empty string, in which later searches find nothing.
    if (!std::regex_search(trailer, match, std::regex(R"(/Encrypt (\d+) 0 R)")))
        return {};
    std::string dictionary;
    pelcaro_test::RunTool({"qpdf", "--show-object=" + match[1].str(), "--password=" + password, file}, &dictionary);
    return dictionary;
}

// Returns qpdf's exit code: 0 when a password is needed to open the file, 2 when it is not
// encrypted, 3 when it is encrypted but opens without one.
int RequiresPassword(const std::filesystem::path& file) {
    return pelcaro_test::RunTool({"qpdf", "--requires-password", file});
}

class SecuritySaveTest : public SecurityTest {
protected:
    // Opens a copy of `source` (with `password`), gives it the security and saves it in place.
    std::filesystem::path SaveWith(const std::filesystem::path& source, const char* password, DocumentSecurity security,
                                   const std::string& name) {
        // Saving in place overwrites the file, so each call works on a copy in a new folder and
        // the source stays as it was.
        const std::filesystem::path copy = pelcaro_test::NewTempFolder("save") / name;
        pelcaro_test::CopyWritable(source, copy);
        const QString path = QString::fromStdString(copy.string());
        // Has to be set before the load, which takes the typed password from the services.
        if (password)
            services_.passwords = {ScriptedServices::Typed(password)};
        LoadedDocument loaded = LoadDocumentFile(path, services_);
        EXPECT_EQ(loaded.outcome, LoadedDocument::Outcome::Loaded) << name;
        // The function returns a value, so ASSERT cannot be used here; after a failed load the
        // unsaved copy is returned and the caller's checks go on.
        if (!loaded.document)
            return copy;
        PdfDocument document(services_);
        document.SetEngineDocument(loaded.document, path);
        document.SetCurrentPassword(loaded.password);
        document.SetSecurity(std::move(security));
        document.SetModified(1);
        EXPECT_EQ(document.Save(), 1) << name;
        // Checked after the save, which needs the passwords until it has written the file.
        EXPECT_TRUE(document.PendingSecurity().userPassword.isEmpty()) << "the pending passwords are wiped";
        EXPECT_TRUE(document.PendingSecurity().ownerPassword.isEmpty());
        return copy;
    }

    ScriptedServices services_;
};

// Builds an Apply request. A null password means "not given" and is kept apart from an empty one
// by the two Given flags; the key length follows from the cipher, so the two cannot disagree.
DocumentSecurity NewSecurity(const char* user, const char* owner, int cipher, uint32_t permissions, bool metadata) {
    DocumentSecurity security;
    security.action = DocumentSecurity::Apply;
    security.userPasswordGiven = user != nullptr;
    security.ownerPasswordGiven = owner != nullptr;
    security.userPassword = user ? QByteArray(user) : QByteArray();
    security.ownerPassword = owner ? QByteArray(owner) : QByteArray();
    security.cipher = cipher;
    security.keyLength = pm::KeyLengthOf(cipher);
    // The file stores the permissions as a signed 32-bit number, so 0xFFFFFBF4 comes out as -1036,
    // the form the cases below expect.
    security.permissions = static_cast<int>(permissions);
    security.encryptMetadata = metadata;
    return security;
}

TEST_F(SecuritySaveTest, DialogChoicesReachTheFile) {
    struct Case {
        const char* name;
        const char* user;
        const char* owner;
        int cipher;
        uint32_t permissions;
        bool encryptMetadata;
        const char* revision;
        const char* method;
        // The value qpdf must show, after any bit the writer adds. For AES-128, 0xFFFFF5E8 with
        // 0x200 added is 0xFFFFF7E8, or -2072; with RC4 the same input stays -2584. The first case
        // already has the bit, so its value does not change.
        const char* p;
    };
    // With AES the writer grants screen readers (0x200) whatever P says, as newer readers
    // expect; RC4 keeps P as it is.
    const Case cases[] = {
        {"aes256.pdf", "open", "perm", pm::kAes256, 0xFFFFFBF4, true, "R = 6", "AESv3", "P = -1036"},
        {"aes128.pdf", "open", "perm", pm::kAes128, 0xFFFFF5E8, true, "R = 4", "AESv2", "P = -2072"},
        {"rc4.pdf", "open", "perm", pm::kRc4, 0xFFFFF5E8, true, "R = 3", "", "P = -2584"},
        {"rc4owner.pdf", nullptr, "perm", pm::kRc4, 0xFFFFF0C0, true, "R = 3", "", "P = -3904"},
        {"plainmeta.pdf", "open", "perm", pm::kAes256, 0xFFFFF0C0, false, "R = 6", "AESv3", "P = -3392"},
    };
    for (const Case& c : cases) {
        const auto file = SaveWith(PlainFile(), nullptr,
                                   NewSecurity(c.user, c.owner, c.cipher, c.permissions, c.encryptMetadata), c.name);
        // Read with the owner password, which every case sets, whereas the user password may be
        // missing.
        const std::string shown = ShowEncryption(file, c.owner);
        EXPECT_NE(shown.find(c.revision), std::string::npos) << c.name << "\n" << shown;
        EXPECT_NE(shown.find(c.method), std::string::npos) << c.name << "\n" << shown;
        EXPECT_NE(shown.find(c.p), std::string::npos) << c.name << "\n" << shown;
        // With only an owner password the file is encrypted but opens for anyone, hence 3.
        EXPECT_EQ(RequiresPassword(file), c.user ? 0 : 3) << c.name;
        // The entry defaults to true, so a dictionary that leaves it out also means encrypted
        // metadata; only an explicit false counts as plain.
        const bool metadataPlain = EncryptDictionary(file, c.owner).find("/EncryptMetadata false") != std::string::npos;
        EXPECT_EQ(metadataPlain, !c.encryptMetadata) << c.name;
        // Without an open password there is nothing for pdftotext to be refused for, so only the
        // other cases try it both without and with the password.
        if (c.user) {
            EXPECT_NE(pelcaro_test::RunTool({"pdftotext", file, "-"}), 0) << c.name;
            EXPECT_EQ(pelcaro_test::RunTool({"pdftotext", "-upw", std::string(c.user), file, "-"}), 0) << c.name;
        }
    }
}

TEST_F(SecuritySaveTest, RemovingSecurityLeavesAPlainFile) {
    const auto locked = ProtectedCopy("open", "perm", 256, "locked.pdf");
    DocumentSecurity remove;
    remove.action = DocumentSecurity::Remove;
    const auto file = SaveWith(locked, "perm", std::move(remove), "removed.pdf");
    // Exit code 2 is qpdf's answer for a file that is not encrypted at all.
    EXPECT_EQ(pelcaro_test::RunTool({"qpdf", "--is-encrypted", file}), 2);
}

// Opened with its permission password, a file whose open password nobody typed keeps that
// password when only its permissions change.
TEST_F(SecuritySaveTest, NewPermissionsKeepAnOpenPasswordNobodyTyped) {
    const auto locked = ProtectedCopy("open", "perm", 256, "both.pdf");
    DocumentSecurity update;
    // Only the permission password and the permissions are filled in; the user password is left
    // alone, as nobody typed it.
    update.action = DocumentSecurity::UpdatePermissions;
    update.ownerPasswordGiven = true;
    update.ownerPassword = "perm2";
    update.permissions = static_cast<int>(0xFFFFF0C0u);
    const auto file = SaveWith(locked, "perm", std::move(update), "kept.pdf");
    EXPECT_EQ(RequiresPassword(file), 0) << "a password is still needed to open it";
    EXPECT_TRUE(Load(file, "open")) << "the old open password opens it";
    EXPECT_NE(ShowEncryption(file, "perm2").find("P = -3904"), std::string::npos) << ShowEncryption(file, "perm2");
    // qpdf tells which role a password has, so this shows that "perm2" took over as the owner
    // password and does not merely open the file.
    EXPECT_NE(ShowEncryption(file, "perm2").find("Supplied password is owner password"), std::string::npos);
}

// A save that fails leaves the protected original as it was.
TEST_F(SecuritySaveTest, AFailedSaveLeavesTheProtectedOriginal) {
    const auto locked = ProtectedCopy("open", "perm", 256, "original.pdf");
    // The whole content is kept, so that the comparison after the failed save covers every byte.
    const std::string before = pelcaro_test::ReadFile(locked);
    const QString path = QString::fromStdString(locked.string());
    services_.passwords = {ScriptedServices::Typed("open")};
    LoadedDocument loaded = LoadDocumentFile(path, services_);
    ASSERT_EQ(loaded.outcome, LoadedDocument::Outcome::Loaded);
    PdfDocument document(services_);
    document.SetEngineDocument(loaded.document, path);
    document.SetSecurity(NewSecurity(nullptr, "x", pm::kAes256, 0xFFFFF0C0, true));
    // Let the first quiet 50 ms pass so the engine reports progress, then cancel.
    services_.onRange = [](int, int) { std::this_thread::sleep_for(std::chrono::milliseconds(60)); };
    // Returning true from the progress callback is what cancels the save.
    services_.onProgress = [](int) { return true; };
    EXPECT_EQ(document.Save(), 0);
    EXPECT_EQ(pelcaro_test::ReadFile(locked), before);
    // Still 0: the original asks for its password as before.
    EXPECT_EQ(RequiresPassword(locked), 0);
}

}  // namespace
