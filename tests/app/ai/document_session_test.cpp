// Which server session answers about a document: name and size alone never suffice, the bytes
// uploaded must match; of several the latest update wins, the earlier listed on a tie; the
// stale session is skipped.
#include <gtest/gtest.h>

#include <QCryptographicHash>

#include "ai/panel/DocumentSession.h"
#include "support/test_env.h"

namespace {

// Fingerprints a small file and asks MatchDocumentSession which of five listed sessions belongs to
// it. Name, size and hash come from the fingerprint, while the record tells which bytes were
// uploaded to which session id. The cases keep the session list fixed and vary only the record and
// the stale id, so a changed answer comes from those two.
cloud::WorkspaceSessionInfo Session(const char* id, const char* name, qint64 size, const char* updated) {
    cloud::WorkspaceSessionInfo info;
    info.id = QString::fromUtf8(id);
    info.documentName = QString::fromUtf8(name);
    info.documentSize = size;
    info.updatedAt = QString::fromUtf8(updated);
    return info;
}

TEST(DocumentSession, MatchesOnlySessionsOfTheSameBytes) {
    const auto folder = pelcaro_test::NewTempFolder("ai-session");
    pelcaro_test::WriteFile(folder / "a.pdf", "%PDF-one");
    const DocumentFingerprint print = FingerprintDocument(QString::fromStdString((folder / "a.pdf").string()));
    ASSERT_EQ(print.name, QStringLiteral("a.pdf"));
    ASSERT_EQ(print.size, 8);
    EXPECT_EQ(print.sha256, QCryptographicHash::hash("%PDF-one", QCryptographicHash::Sha256));
    // The other content is also 8 bytes long, so only the hash tells the two apart.
    const QByteArray other = QCryptographicHash::hash("%PDF-two", QCryptographicHash::Sha256);

    // s2 and s3 tie on the latest date for this name and size. s4 differs only by name and s5 only
    // by size, and both are newer, so they would win if either check were dropped.
    const std::vector<cloud::WorkspaceSessionInfo> sessions = {
        Session("s1", "a.pdf", 8, "2024-01-01"), Session("s2", "a.pdf", 8, "2024-03-01"),
        Session("s3", "a.pdf", 8, "2024-03-01"), Session("s4", "b.pdf", 8, "2025-01-01"),
        Session("s5", "a.pdf", 9, "2025-01-01"),
    };
    struct Case {
        const char* name;
        UploadedDocumentRecord record;
        const char* stale;
        const char* expected;
    };
    // The tie case names s3 before s2 in the record and still expects s2: the order of the session
    // list decides, not that of the record.
    const Case cases[] = {
        {"nothing uploaded here: same name and size is not enough", {}, "", ""},
        {"another document's bytes under that name and size", {{"s1", other}, {"s2", other}}, "", ""},
        {"the uploaded one", {{"s1", print.sha256}}, "", "s1"},
        {"latest update wins", {{"s1", print.sha256}, {"s2", print.sha256}}, "", "s2"},
        {"tie keeps the earlier listed", {{"s3", print.sha256}, {"s2", print.sha256}}, "", "s2"},
        {"stale skipped", {{"s1", print.sha256}, {"s2", print.sha256}}, "s2", "s1"},
        {"other name or size never", {{"s4", print.sha256}, {"s5", print.sha256}}, "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchDocumentSession(sessions, print, c.record, QString::fromUtf8(c.stale)),
                  QString::fromUtf8(c.expected))
            << c.name;
}

TEST(DocumentSession, AnUnreadableFileMatchesNothing) {
    const DocumentFingerprint print = FingerprintDocument(QStringLiteral("/nonexistent/x.pdf"));
    EXPECT_TRUE(print.sha256.isEmpty());
    // The stored hash is as empty as that of the failed fingerprint, so comparing the two for
    // equality would match; an empty hash has to count as no match.
    UploadedDocumentRecord record{{"s1", QByteArray()}};
    EXPECT_TRUE(MatchDocumentSession({Session("s1", "x.pdf", 0, "")}, print, record, {}).isEmpty());
}

}  // namespace
