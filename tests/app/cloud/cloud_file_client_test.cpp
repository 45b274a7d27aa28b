// The cloud file client against a loopback cloud file service and object storage: the whole
// round of list, upload, update, download and remove, and every refusal with its kind.
#include <gtest/gtest.h>

#include <QCryptographicHash>

#include "cloud/CloudErrors.h"
#include "cloud/CloudFileClient.h"
#include "fake_cloud_files.h"
#include "support/test_env.h"

namespace {

using pelcaro_test::LoopbackService;
using pelcaro_test::Reply;

// The fake service and the client's endpoint get the same token from here, and one test searches
// the storage requests for it, so it must be a text that occurs nowhere else in them.
constexpr char kToken[] = "tok-3f9a";

class CloudFiles : public testing::Test {
protected:
    // Two separate loopback services play the file service and the object storage, so a test can
    // tell which of them a request reached. The storage's host and port go into the endpoint's
    // allow list; without that entry the uploads in these tests would be refused.
    CloudFiles() : fake(service, storage, kToken) {
        endpoint.baseUrl = QString::fromStdString(service.BaseUrl());
        endpoint.token = QString::fromLatin1(kToken);
        endpoint.storageHosts = {QStringLiteral("127.0.0.1:%1").arg(storage.Port())};
        folder = pelcaro_test::NewTempFolder("cloud-files");
    }
    // The client asks this function for its endpoint and does not hold a fixed one, so a test can
    // change the token or address after the client was made and the next call uses it. The
    // function refers to the fixture, so the client must not outlive it.
    CloudFileClient Client() {
        return CloudFileClient([this] { return endpoint; });
    }
    // Writing the same name again replaces the file's content, and the returned path stays the
    // same.
    QString LocalFile(const std::string& name, const std::string& bytes) {
        pelcaro_test::WriteFile(folder / name, bytes);
        return QString::fromStdString((folder / name).string());
    }

    // The order of these members matters: they are built from top to bottom, and the fake takes
    // both services in its constructor. Going away happens in reverse, so the fake is gone before
    // the services it refers to.
    LoopbackService service;
    LoopbackService storage;
    pelcaro_test::FakeCloudFiles fake;
    CloudFileEndpoint endpoint;
    std::filesystem::path folder;
};

TEST_F(CloudFiles, ListUploadUpdateDownloadRemove) {
    fake.AddFile("first.pdf", "%PDF first");
    CloudFileClient client = Client();
    EXPECT_TRUE(client.HasToken());
    CloudFileInfoArray files;
    QString message;
    int kind = 0;
    ASSERT_TRUE(client.ListFiles(files, message, &kind));
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].name, QStringLiteral("first.pdf"));
    EXPECT_EQ(files[0].kind, QStringLiteral("file"));
    // "%PDF first" is 10 bytes long: four for "%PDF", the space, and five for "first".
    EXPECT_EQ(files[0].size, 10);

    const QString local = LocalFile("report.pdf", "%PDF new report");
    CloudFileInfo saved;
    // Saving takes three steps: ask the file service for an upload policy, send the bytes to the
    // storage, then record the stored object with the file service. The requests checked below are
    // the first and the last of them.
    ASSERT_TRUE(client.SaveFile(local, {}, saved, nullptr, message, &kind)) << kind;
    EXPECT_EQ(saved.name, QStringLiteral("report.pdf"));
    EXPECT_EQ(saved.md5,
              QString::fromLatin1(QCryptographicHash::hash("%PDF new report", QCryptographicHash::Md5).toHex()));
    EXPECT_EQ(saved.size, 15);
    EXPECT_FALSE(saved.updateTime.isEmpty());
    ASSERT_EQ(fake.Files().at(saved.id.toStdString()).bytes, "%PDF new report");
    const auto policy = service.RequestsTo("/api/file/oss/v2/token");
    ASSERT_EQ(policy.size(), 1u);
    // The body is compared byte for byte, including the line break at its end, so a change in how
    // the JSON is written fails here even if its meaning stays the same.
    EXPECT_EQ(policy[0].body, "{\"fileName\":\"report.pdf\"}\n");
    const auto save = service.RequestsTo("/api/file/save");
    ASSERT_EQ(save.size(), 1u);
    EXPECT_EQ(save[0].body, "{\"md5\":\"" + saved.md5.toStdString() +
                                "\",\"name\":\"report.pdf\",\"objectKey\":\"objects/report.pdf\"}\n");

    // The same local path with other content: an update has to replace the bytes and keep the id,
    // so that a file already known by that id is not turned into a second one.
    pelcaro_test::WriteFile(folder / "report.pdf", "%PDF changed");
    CloudFileInfo updated;
    ASSERT_TRUE(client.UpdateFile(local, saved.id, updated, nullptr, message, &kind));
    EXPECT_EQ(updated.id, saved.id);
    // Unlike a save, an update hands out no update time, so a caller that needs it has to list the
    // files again.
    EXPECT_TRUE(updated.updateTime.isEmpty());
    EXPECT_EQ(fake.Files().at(saved.id.toStdString()).bytes, "%PDF changed");

    const QString copy = QString::fromStdString((folder / "copy.pdf").string());
    // The reply for the object's address is set by hand to the updated bytes. The download itself
    // still takes both steps, asking the file service for a link and then reading it from the
    // storage.
    storage.Set("GET", "/objects/" + saved.id.toStdString(), Reply{200, "application/pdf", "%PDF changed"});
    ASSERT_TRUE(client.DownloadFile(saved.id, copy, nullptr, message, &kind));
    EXPECT_EQ(pelcaro_test::ReadFile(copy.toStdString()), "%PDF changed");

    ASSERT_TRUE(client.RemoveFile(saved.id, message, &kind));
    EXPECT_EQ(fake.Files().count(saved.id.toStdString()), 0u);
    // The same variable went through all the calls above, and none of them left an error kind in
    // it.
    EXPECT_EQ(kind, 0);
}

TEST_F(CloudFiles, TheTokenNeverReachesTheStorageHost) {
    CloudFileClient client = Client();
    CloudFileInfo info;
    QString message;
    int kind = 0;
    ASSERT_TRUE(client.SaveFile(LocalFile("a.pdf", "%PDF a"), {}, info, nullptr, message, &kind));
    const auto uploads = storage.RequestsTo("/upload");
    ASSERT_EQ(uploads.size(), 1u);
    // The upload form is checked for a field named Authorization, and the last check searches the
    // whole of every storage request, so the token cannot get there under another name either.
    EXPECT_EQ(uploads[0].formFields.count("Authorization"), 0u);
    EXPECT_EQ(uploads[0].formFields.at("bucket"), "norvanta-cn");
    EXPECT_FALSE(storage.AnyRequestHolds(kToken));
}

TEST_F(CloudFiles, StorageHostOutsideTheAllowListIsRefusedUntouched) {
    LoopbackService rogue;
    // The first address is on the same loopback computer and differs from the allowed one just in
    // its port, so the allow list must compare the port too. The others have a foreign host, a
    // scheme other than http, or no address at all.
    for (const std::string& host : {rogue.BaseUrl() + "/upload", std::string("http://example.com/upload"),
                                    std::string("ftp://127.0.0.1/upload"), std::string("")}) {
        fake.SetPolicyHost(host);
        CloudFileClient client = Client();
        CloudFileInfo info;
        QString message;
        int kind = 0;
        EXPECT_FALSE(client.SaveFile(LocalFile("a.pdf", "%PDF a"), {}, info, nullptr, message, &kind)) << host;
        EXPECT_EQ(kind, cloud::kCloudServerError) << host;
    }
    // No byte may go to the wrong host, and none to the right one either. Without a stored object
    // there is nothing to record, so the save request must be missing as well.
    EXPECT_TRUE(rogue.Requests().empty());
    EXPECT_TRUE(storage.Requests().empty());
    EXPECT_TRUE(service.RequestsTo("/api/file/save").empty());
}

TEST_F(CloudFiles, DownloadLinkOutsideTheAllowListIsRefused) {
    LoopbackService rogue;
    rogue.Set("GET", "/f", Reply{200, "application/pdf", "%PDF evil"});
    // The service itself answers correctly here; the link in its answer is what points elsewhere.
    // The other service would deliver a file if it were asked, so an unchanged target shows that
    // the link was refused and not that the download failed.
    service.Set("GET", "/api/file/downloadUrl",
                Reply{200, "application/json", "{\"successful\":true,\"data\":\"" + rogue.BaseUrl() + "/f\"}"});
    const QString target = LocalFile("mine.pdf", "%PDF mine");
    CloudFileClient client = Client();
    QString message;
    int kind = 0;
    EXPECT_FALSE(client.DownloadFile(QStringLiteral("1"), target, nullptr, message, &kind));
    EXPECT_EQ(kind, cloud::kCloudServerError);
    EXPECT_TRUE(rogue.Requests().empty());
    // The target existed before the call. A refused download must leave its content alone, so the
    // file may not be opened for writing before the link has been checked.
    EXPECT_EQ(pelcaro_test::ReadFile(target.toStdString()), "%PDF mine");
}

TEST_F(CloudFiles, IdsThatWouldChangeTheUrlAreRefusedAndOthersEncoded) {
    CloudFileClient client = Client();
    QString message;
    int kind = 0;
    // Separators of a path or query, a backslash, a space and the parent folder "..": each would
    // make the address mean something other than one id. They are refused before anything is sent,
    // with the kind kCloudFailed.
    for (const char* id : {"../x", "a/b", "a?b", "a#b", "a\\b", "a b", ".."}) {
        EXPECT_FALSE(client.DownloadFile(QString::fromUtf8(id), LocalFile("t.pdf", ""), nullptr, message, &kind)) << id;
        EXPECT_EQ(kind, cloud::kCloudFailed);
        EXPECT_FALSE(client.RemoveFile(QString::fromUtf8(id), message, &kind)) << id;
    }
    EXPECT_TRUE(service.Requests().empty());
    // The result does not matter here, just the address that was sent. "&" becomes %26 and "="
    // becomes %3D, so the service reads one id "a&b=c". Unencoded it would read the id "a" and a
    // second parameter b.
    client.RemoveFile(QStringLiteral("a&b=c"), message, &kind);
    const auto removes = service.RequestsTo("/api/file/remove");
    ASSERT_EQ(removes.size(), 1u);
    EXPECT_EQ(removes[0].target, "/api/file/remove?id=a%26b%3Dc");
}

TEST_F(CloudFiles, WithoutATokenNothingIsSent) {
    // This changes what the endpoint function returns, before the client is made. The lines
    // further down change it again while the same client is in use.
    endpoint.token.clear();
    CloudFileClient client = Client();
    EXPECT_FALSE(client.HasToken());
    CloudFileInfoArray files;
    CloudFileInfo info;
    QString message;
    int kind = 0;
    EXPECT_FALSE(client.ListFiles(files, message, &kind));
    EXPECT_EQ(kind, cloud::kCloudFailed);
    // Set back to 0 before the next call, so that the kind found afterwards was written by that
    // call and is not left from the one before.
    kind = 0;
    EXPECT_FALSE(client.SaveFile(LocalFile("a.pdf", "x"), {}, info, nullptr, message, &kind));
    EXPECT_EQ(kind, cloud::kCloudFailed);
    kind = 0;
    EXPECT_FALSE(client.RemoveFile(QStringLiteral("1"), message, &kind));
    EXPECT_EQ(kind, cloud::kCloudFailed);
    // A line break in the token would end the Authorization header and begin another one, so such
    // a token must be refused before a request is built.
    endpoint.token = QStringLiteral("t\r\nX-Injected: 1");
    EXPECT_FALSE(client.ListFiles(files, message, &kind));
    // The valid token is put back first, so the plain http address of another computer is the one
    // reason left for the refusal. It has its own kind, which lets the user be told about the
    // address and not about the sign-in.
    endpoint.token = QString::fromLatin1(kToken);
    endpoint.baseUrl = QStringLiteral("http://cloud.example");
    EXPECT_FALSE(client.ListFiles(files, message, &kind));
    EXPECT_EQ(kind, cloud::kCloudInsecureAddress);
    EXPECT_TRUE(service.Requests().empty());
}

TEST_F(CloudFiles, RepliesMapToKinds) {
    struct Case {
        const char* path;
        Reply reply;
        int kind;
    };
    // A status of 200 is not enough for success: "successful" must be true, the text must parse as
    // JSON, and "result" must be a list, not a number such as 7. Each of those failures counts as
    // a server error.
    const Case cases[] = {
        {"/api/file/page", Reply{200, "application/json", "{\"successful\":false}"}, cloud::kCloudServerError},
        {"/api/file/page", Reply{200, "application/json", "{oops"}, cloud::kCloudServerError},
        {"/api/file/page", Reply{200, "application/json", "{\"successful\":true,\"data\":{\"result\":7}}"},
         cloud::kCloudServerError},
        // A refusal keeps what the status says, so the user learns to sign in or to wait.
        {"/api/file/page", Reply{401, "application/json", "{\"error\":\"unauthorized\"}"}, cloud::kCloudUnauthorized},
        {"/api/file/page", Reply{503, "text/plain", "busy"}, cloud::kCloudUnavailable},
        {"/api/file/page", Reply{500, "text/plain", "oops"}, cloud::kCloudServerError},
        {"/api/file/page", Reply{200, "text/html", "<html>"}, cloud::kCloudServerError},
    };
    for (const Case& c : cases) {
        service.Set("GET", c.path, c.reply);
        CloudFileClient client = Client();
        // Starts with three entries, so the check at the end proves that a failed listing empties
        // the list and does not leave old files to be shown.
        CloudFileInfoArray files(3);
        QString message;
        int kind = 0;
        EXPECT_FALSE(client.ListFiles(files, message, &kind)) << c.reply.body;
        EXPECT_EQ(kind, c.kind) << c.reply.body;
        EXPECT_TRUE(files.empty());
    }
}

TEST_F(CloudFiles, ListSkipsNullEntriesAndReadsSizesLeniently) {
    // The reply is loose in four ways: "successful" is the number 1, the first entry is null, the
    // name is written with an escape, and the size is a text with letters after the digits. The
    // null is skipped, which leaves one file, and "12ab" is read as 12.
    service.Set(
        "GET", "/api/file/page",
        Reply{200, "application/json",
              "{\"successful\":1,\"data\":{\"result\":[null,{\"id\":\"9\",\"name\":\"\\u62a5.pdf\",\"size\":\"12ab\","
              "\"md5\":\"m\",\"updateTime\":\"2026-01-02 03:04:05\"}]}}"});
    CloudFileClient client = Client();
    CloudFileInfoArray files;
    QString message;
    // The kind may be left out by passing null when the caller has no use for it.
    ASSERT_TRUE(client.ListFiles(files, message, nullptr));
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].name, QString::fromUtf8("报.pdf"));
    EXPECT_EQ(files[0].size, 12);
    EXPECT_EQ(files[0].updateTime, QStringLiteral("2026-01-02 03:04:05"));
}

TEST_F(CloudFiles, RefusedPolicyHandsOutTheServiceMessage) {
    // The request itself succeeds with 200; the refusal is in the body. The service's own message
    // must come out through the message argument so the user can be told why.
    service.Set("POST", "/api/file/oss/v2/token",
                Reply{200, "application/json", "{\"successful\":false,\"message\":\"Quota reached\"}"});
    CloudFileClient client = Client();
    CloudFileInfo info;
    QString message;
    int kind = 0;
    EXPECT_FALSE(client.SaveFile(LocalFile("a.pdf", "x"), {}, info, nullptr, message, &kind));
    EXPECT_EQ(kind, cloud::kCloudServerError);
    EXPECT_EQ(message, QStringLiteral("Quota reached"));

    // An expired session is told apart, so the user is asked to sign in again.
    service.Set("POST", "/api/file/oss/v2/token", Reply{401, "application/json", "{\"error\":\"invalid_token\"}"});
    EXPECT_FALSE(client.SaveFile(LocalFile("a.pdf", "x"), {}, info, nullptr, message, &kind));
    EXPECT_EQ(kind, cloud::kCloudUnauthorized);
}

TEST_F(CloudFiles, EmptyStoredObjectSendsNoRecord) {
    // The storage accepts the upload but names no object. Recording it would create or change an
    // entry that points at nothing, so both a save and an update must stop here, before their last
    // request.
    storage.Set("POST", "/upload", Reply{200, "application/json", "{\"object\":\"\"}"});
    CloudFileClient client = Client();
    CloudFileInfo info;
    QString message;
    int kind = 0;
    EXPECT_FALSE(client.SaveFile(LocalFile("a.pdf", "x"), {}, info, nullptr, message, &kind));
    EXPECT_EQ(kind, cloud::kCloudServerError);
    EXPECT_FALSE(client.UpdateFile(LocalFile("a.pdf", "x"), QStringLiteral("1"), info, nullptr, message, &kind));
    EXPECT_TRUE(service.RequestsTo("/api/file/save").empty());
    EXPECT_TRUE(service.RequestsTo("/api/file/update").empty());
}

TEST_F(CloudFiles, RefusedStorageUploadIsANetworkFailure) {
    storage.Set("POST", "/upload", Reply{403, "application/xml", "<Error>denied</Error>"});
    CloudFileClient client = Client();
    CloudFileInfo info;
    QString message;
    int kind = 0;
    EXPECT_FALSE(client.SaveFile(LocalFile("a.pdf", "x"), {}, info, nullptr, message, &kind));
    // A refusal by the storage, here 403, becomes a network failure. The rules that read a meaning
    // from the status apply to the file service's answers, not to the storage's.
    EXPECT_EQ(kind, cloud::kCloudNetwork);
}

TEST_F(CloudFiles, ChineseNamesTravelEscapedInJsonAndAsUtf8InTheFilePart) {
    CloudFileClient client = Client();
    CloudFileInfo info;
    QString message;
    ASSERT_TRUE(client.SaveFile(LocalFile("报告.pdf", "%PDF"), {}, info, nullptr, message, nullptr));
    EXPECT_EQ(service.RequestsTo("/api/file/oss/v2/token")[0].body, "{\"fileName\":\"\\u62a5\\u544a.pdf\"}\n");
    EXPECT_EQ(storage.RequestsTo("/upload")[0].fileName, "报告.pdf");
    EXPECT_EQ(info.name, QString::fromUtf8("报告.pdf"));
}

}  // namespace
