// Following a link: a table of targets, each with the one thing a fake opener must record
// (or nothing), and the prompts that come first.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <filesystem>
#include <string>
#include <vector>

#include "annotations/LinkTargets.h"
#include "support/test_env.h"

namespace {

// Checks which link targets may be followed and what is asked before they are. This class takes
// the place of the real opener: it notes prompts and openings as text and gives one fixed answer
// to both prompts. LinkTargetsTest fills a folder with sample files and sends a target through
// DecideUriAction or DecideLaunchAction, then hands the decision to FollowLinkAction with a new
// opener. Prompts and openings come back as one list, so an empty list means that nobody was asked
// and nothing was opened.
class RecordingOpener final : public LinkOpener {
public:
    // The answer to both prompts. It starts as true so that the tables see the opening that
    // follows a prompt.
    bool agree = true;
    std::vector<std::string> asked;
    std::vector<std::string> opened;

    bool ConfirmWebAddress(const QString& address) override {
        asked.push_back("web " + address.toStdString());
        return agree;
    }
    bool ConfirmDocument(const QString& path) override {
        asked.push_back("document " + path.toStdString());
        return agree;
    }
    void OpenWebAddress(const QUrl& address) override { opened.push_back("web " + address.toString().toStdString()); }
    // Mail has no prompt of its own, so a mail link leaves a single record where web and document
    // links leave two.
    void WriteMail(const QUrl& address) override { opened.push_back("mail " + address.toString().toStdString()); }
    void OpenDocument(const QString& path) override { opened.push_back("document " + path.toStdString()); }
};

// The executable flag adds the owner's execute bit to the permissions the file already has.
void Write(const std::filesystem::path& path, const std::string& bytes, bool executable = false) {
    pelcaro_test::WriteFile(path, bytes);
    if (executable)
        std::filesystem::permissions(path, std::filesystem::perms::owner_exec, std::filesystem::perm_options::add);
}

class LinkTargetsTest : public testing::Test {
protected:
    // Two files are proper documents, one with its extension in capitals. The others each break
    // one thing: a script named .pdf, a PDF header on an executable file, a plain script, another
    // format, and a link named .pdf that leads to a script.
    LinkTargetsTest() : folder_(pelcaro_test::NewTempFolder("links")) {
        std::filesystem::create_directories(folder_ / "docs");
        Write(folder_ / "docs" / "other.pdf", "%PDF-1.7\n%%EOF\n");
        Write(folder_ / "docs" / "CAPS.PDF", "%PDF-1.4\n%%EOF\n");
        Write(folder_ / "docs" / "fake.pdf", "#!/bin/sh\necho pwned\n");
        Write(folder_ / "docs" / "run.pdf", "%PDF-1.4\n", true);
        Write(folder_ / "docs" / "tool.sh", "#!/bin/sh\n", true);
        Write(folder_ / "docs" / "notes.docx", "PK");
        // The target comes first and the new link second: alias.pdf points to tool.sh.
        std::filesystem::create_symlink(folder_ / "docs" / "tool.sh", folder_ / "docs" / "alias.pdf");
    }

    // What following the URI records: the prompts, then what was opened.
    std::vector<std::string> FollowUri(const std::string& uri) {
        RecordingOpener opener;
        FollowLinkAction(DecideUriAction(QString::fromStdString(uri), Folder()), opener);
        // Appends the openings to the prompts, so the list always shows prompts first and does not
        // itself prove which call came earlier.
        opener.asked.insert(opener.asked.end(), opener.opened.begin(), opener.opened.end());
        return opener.asked;
    }

    std::vector<std::string> FollowLaunch(const std::string& path) {
        RecordingOpener opener;
        FollowLinkAction(DecideLaunchAction(QString::fromStdString(path), Folder()), opener);
        opener.asked.insert(opener.asked.end(), opener.opened.begin(), opener.opened.end());
        return opener.asked;
    }

    // The folder that relative targets are resolved against.
    QString Folder() const { return QString::fromStdString((folder_ / "docs").string()); }
    // Gives the path with symbolic links resolved, so the expected text still matches when the
    // temporary folder is itself reached through a link. The file has to exist, or the result is
    // empty.
    std::string Doc(const char* name) const {
        return QFileInfo(QString::fromStdString((folder_ / "docs" / name).string())).canonicalFilePath().toStdString();
    }

    std::filesystem::path folder_;
};

using Records = std::vector<std::string>;

TEST_F(LinkTargetsTest, WebAndMailAddresses) {
    // The prompt shows the same tidied address that is then opened: "/a/../b" becomes "/b", scheme
    // and host go to lower case, and outer spaces are dropped. Other schemes, a missing scheme or
    // host, and a space inside the host give no record at all.
    const struct {
        const char* uri;
        Records expected;
    } cases[] = {
        {"http://example.com/a/../b", {"web http://example.com/b", "web http://example.com/b"}},
        {"HTTPS://Example.COM/x?q=1", {"web https://example.com/x?q=1", "web https://example.com/x?q=1"}},
        {"  https://example.com  ", {"web https://example.com", "web https://example.com"}},
        {"mailto:someone@example.com", {"mail mailto:someone@example.com"}},
        {"MailTo:someone@example.com", {"mail mailto:someone@example.com"}},
        {"javascript:app.alert(1)", {}},
        {"JAVASCRIPT:app.alert(1)", {}},
        {"data:text/html,<script>1</script>", {}},
        {"smb://server/share/x.pdf", {}},
        {"http://", {}},
        {"www.example.com", {}},
        {"not a link at all", {}},
        {"", {}},
        {"http://exa mple.com", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FollowUri(c.uri), c.expected) << c.uri;
}

TEST_F(LinkTargetsTest, FilesOpenOnlyWhenTheyAreDocuments) {
    // Expected paths are the resolved ones, though the targets below are given as absolute,
    // relative or file addresses.
    const std::string other = Doc("other.pdf");
    const std::string caps = Doc("CAPS.PDF");
    const std::string absolute = (folder_ / "docs" / "other.pdf").string();
    const struct {
        std::string target;
        // Picks the route: true sends the target through FollowUri, false through FollowLaunch.
        bool uri;
        Records expected;
    } cases[] = {
        {absolute, false, {"document " + other, "document " + other}},
        {"other.pdf", false, {"document " + other, "document " + other}},
        {"./sub/../other.pdf", false, {"document " + other, "document " + other}},
        {"CAPS.PDF", false, {"document " + caps, "document " + caps}},
        {"file://" + absolute, true, {"document " + other, "document " + other}},
        {"file:other.pdf", true, {"document " + other, "document " + other}},
        {"file://elsewhere/share/other.pdf", true, {}},
        {"tool.sh", false, {}},
        {"run.pdf", false, {}},
        {"fake.pdf", false, {}},
        {"alias.pdf", false, {}},
        {"notes.docx", false, {}},
        {"missing.pdf", false, {}},
        {"../docs", false, {}},
        {"/bin/sh", false, {}},
        {"", false, {}},
    };
    // The folder "sub" does not exist, so "./sub/../other.pdf" is found only if the dots are
    // folded out of the path before the disk is asked. A file address that names another host is
    // refused although it ends in .pdf.
    for (const auto& c : cases)
        EXPECT_EQ(c.uri ? FollowUri(c.target) : FollowLaunch(c.target), c.expected) << c.target;
}

TEST_F(LinkTargetsTest, ARefusedPromptOpensNothing) {
    RecordingOpener opener;
    opener.agree = false;
    EXPECT_FALSE(FollowLinkAction(DecideUriAction("https://example.com", Folder()), opener));
    EXPECT_FALSE(FollowLinkAction(DecideLaunchAction("other.pdf", Folder()), opener));
    // One web prompt and one document prompt: a refusal comes after the question, so both are
    // still recorded.
    EXPECT_EQ(opener.asked.size(), 2u);
    EXPECT_TRUE(opener.opened.empty());
}

TEST_F(LinkTargetsTest, ARelativePathWithoutADocumentFolderOpensNothing) {
    // Only the decision is tested: with no folder to resolve against, it is already Nothing before
    // an opener is involved.
    EXPECT_EQ(DecideLaunchAction("other.pdf", QString()).kind, LinkActionKind::Nothing);
}

}  // namespace
