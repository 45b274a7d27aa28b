// The conversion requests against a loopback service: the form the upload sends, the poll's
// record, the download into a file, every refusal's kind, and where the token may go.
#include <gtest/gtest.h>

#include <filesystem>

#include "IPDF_Progress.h"
#include "cloud/CloudErrors.h"
#include "cloud/ConvertRequests.h"
#include "cloud/MultipartUpload.h"
#include "support/loopback_service.h"
#include "support/test_env.h"

namespace {

using namespace cloud;
using pelcaro_test::LoopbackService;
using pelcaro_test::Reply;

// The endpoint's base URL ends in /api/v1 and the upload adds the rest. Replies are set and
// requests are looked up under this same string, so both follow if the path changes.
constexpr char kUploadPath[] = "/api/v1/convert/file";
// Must equal the boundary the upload itself uses: FormBytes builds the expected bytes from it, and
// the upload test compares it with the Content-Type header that arrived.
constexpr char kBoundary[] = "----PelcaroConvertBoundary2Qm7Tb1";

// Counts reports; answers cancelled once the given number of reports came in.
struct CountingProgress : IPDF_Progress {
    // With the default of -1 the answer stays false. With cancelAfter at 2 it turns true once the
    // second SetPos has been counted, so the point of cancelling depends on the reports and not on
    // timing.
    int IsCancelled() override { return cancelAfter >= 0 && reports >= cancelAfter; }
    void SetRange(float, float) override {}
    void SetPos(float position) override {
        ++reports;
        last = position;
    }
    int reports = 0;
    int cancelAfter = -1;
    // Lies below any real position, so a run without a single report can be told from one that
    // reported 0.
    float last = -1;
};

// gtest builds a new fixture for each test, so replies, recorded requests and the folder's files
// do not carry over. Within one test jobId, text and kind are shared by successive calls, so an
// expectation after a later call also shows what that call did to the values left by the one
// before.
class ConvertRequests : public testing::Test {
protected:
    ConvertRequests() {
        // The constructor's body runs after the members are built, so the service already has its
        // address here.
        endpoint.url = QString::fromStdString(service.BaseUrl()) + QStringLiteral("/api/v1");
        endpoint.token = QStringLiteral("tok-9");
        folder = pelcaro_test::NewTempFolder("convert");
        source = folder / "report.pdf";
        pelcaro_test::WriteFile(source, "%PDF-1.4 tiny");
    }
    static Reply Json(int status, const std::string& body) { return Reply{status, "application/json", body}; }
    QString Path(const std::filesystem::path& path) const { return QString::fromStdString(path.string()); }

    LoopbackService service;
    ApiEndpoint endpoint;
    std::filesystem::path folder;
    std::filesystem::path source;
    QString jobId;
    QString text;
    // Starts at neither success nor a refusal the tests expect, so finding 0 after an upload shows
    // that the call wrote it.
    int kind = -1;
};

TEST(ConvertToolNames, UiNamesMapToServerTools) {
    struct Case {
        const char* ui;
        const char* path;
        const char* tool;
    };
    // For images the file's extension decides, in any case and with folders before it:
    // /x/scan.JPEG gives jpg2pdf and scan.png gives png2pdf. The tool's own name is matched
    // exactly, so PDF-TO-WORD gives nothing. An empty result means unsupported, and
    // UploadConvertJob refuses an empty tool with kCloudBadRequest.
    const Case cases[] = {
        {"pdf-to-word", "a.pdf", "pdf2word"},
        {"pdf-to-excel", "a.pdf", "pdf2excel"},
        {"pdf-to-ppt", "a.pdf", "pdf2ppt"},
        {"pdf-to-text", "a.pdf", "pdf2txt"},
        {"word-to-pdf", "a.docx", "word2pdf"},
        {"images-to-pdf", "/x/scan.JPEG", "jpg2pdf"},
        {"images-to-pdf", "scan.png", "png2pdf"},
        {"images-to-pdf", "scan.bmp", ""},
        {"pdf-to-html", "a.pdf", ""},
        {"pdf-to-ocr", "a.pdf", ""},
        {"PDF-TO-WORD", "a.pdf", ""},
        {"", "a.pdf", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MapConvertToolName(QString::fromUtf8(c.ui), QString::fromUtf8(c.path)), QString::fromUtf8(c.tool))
            << c.ui << " " << c.path;
}

// The whole form as the upload must send it, fields in order.
std::string FormBytes(bool withPassword) {
    const std::string b = kBoundary;
    std::string form = "--" + b + "\r\nContent-Disposition: form-data; name=\"tool\"\r\n\r\npdf2word";
    // Without a password the part is left out altogether, not sent empty. The literal is split
    // before "cret" because a hex escape takes in every hex digit that follows, and the c would
    // otherwise become part of \xa9.
    if (withPassword)
        form += "\r\n--" + b +
                "\r\nContent-Disposition: form-data; name=\"password\"\r\n\r\ns\xc3\xa9"
                "cret";
    return form + "\r\n--" + b +
           "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"report.pdf\"\r\n"
           "Content-Type: application/pdf\r\n\r\n%PDF-1.4 tiny\r\n--" +
           b + "--\r\n";
}

// MultipartHead and MultipartClosing frame the file without holding its bytes, so the test puts
// the contents between them. Comparing the whole string catches a lost line break or dash that a
// lenient form parser could let pass.
TEST(MultipartFormBytes, FieldsInOrderThenTheFileThenTheClosing) {
    MultipartForm form;
    form.boundary = kBoundary;
    form.fields = {{"tool", "pdf2word"},
                   {"password",
                    "s\xc3\xa9"
                    "cret"}};
    form.fileName = "report.pdf";
    form.fileContentType = "application/pdf";
    EXPECT_EQ(MultipartHead(form) + "%PDF-1.4 tiny" + MultipartClosing(form), FormBytes(true));
}

TEST_F(ConvertRequests, UploadSendsTheFormInOrder) {
    service.Set("POST", kUploadPath, Json(202, R"({"job_id":"job_1"})"));
    CountingProgress progress;
    // The password holds é as one UTF-16 unit here and must arrive as the two UTF-8 bytes C3 A9,
    // which the check on the password field spells out.
    ASSERT_TRUE(UploadConvertJob(endpoint, Path(source), QStringLiteral("pdf2word"), QStringLiteral("s\u00e9cret"),
                                 jobId, &text, &kind, &progress));
    EXPECT_EQ(jobId, QStringLiteral("job_1"));
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(progress.last, 100.0f);
    // A null QString stands for no password, and a null progress pointer must be accepted as well.
    ASSERT_TRUE(
        UploadConvertJob(endpoint, Path(source), QStringLiteral("pdf2word"), QString(), jobId, &text, &kind, nullptr));

    const auto requests = service.RequestsTo(kUploadPath);
    ASSERT_EQ(requests.size(), 2u);
    const std::string b = kBoundary;
    EXPECT_EQ(requests[0].Header("Content-Type"), "multipart/form-data; boundary=" + b);
    EXPECT_EQ(requests[0].Header("Accept"), "application/json");
    EXPECT_EQ(requests[0].Header("Authorization"), "Bearer tok-9");
    // The recorded fields are already parsed, so the length stands in for the raw bytes: one byte
    // too many or too few in the framing changes it.
    EXPECT_EQ(requests[0].Header("Content-Length"), std::to_string(FormBytes(true).size()));
    EXPECT_EQ(requests[0].formFields.at("password"),
              "s\xc3\xa9"
              "cret");
    EXPECT_EQ(requests[0].formFields.at("file"), "%PDF-1.4 tiny");
    EXPECT_EQ(requests[0].fileName, "report.pdf");
    EXPECT_EQ(requests[0].fileContentType, "application/pdf");
    // Shorter than the first form by the whole password part, 97 bytes: 4 for the line break and
    // dashes, 33 for the boundary, 2 for a line break, 47 for the disposition header, 4 for the
    // blank line and 7 for the password in UTF-8.
    EXPECT_EQ(requests[1].Header("Content-Length"), std::to_string(FormBytes(false).size()));
    EXPECT_EQ(requests[1].formFields.count("password"), 0u);
    EXPECT_EQ(requests[1].formFields.at("tool"), "pdf2word");
    EXPECT_EQ(requests[1].fileName, "report.pdf");
}

TEST_F(ConvertRequests, UploadStreamsALargeFileWithProgressAndCancels) {
    // 327,697 bytes, which is five blocks of 65,536 and a rest of 17. Sent in such blocks the file
    // takes six steps, hence the bound of six reports below.
    const std::string bytes(5 * 65536 + 17, 'x');
    pelcaro_test::WriteFile(source, bytes);
    service.Set("POST", kUploadPath, Json(202, R"({"job_id":"j"})"));
    CountingProgress progress;
    ASSERT_TRUE(
        UploadConvertJob(endpoint, Path(source), QStringLiteral("pdf2word"), {}, jobId, &text, &kind, &progress));
    EXPECT_EQ(service.RequestsTo(kUploadPath).at(0).formFields.at("file"), bytes);
    EXPECT_GE(progress.reports, 6);

    service.ClearRequests();
    CountingProgress cancelling;
    // The upload must stop while most of the file is still unsent, and the count of exactly 2 at
    // the end shows that no further report followed the cancel.
    cancelling.cancelAfter = 2;
    EXPECT_FALSE(
        UploadConvertJob(endpoint, Path(source), QStringLiteral("pdf2word"), {}, jobId, &text, &kind, &cancelling));
    EXPECT_EQ(kind, kCloudCancelled);
    // A cancel has its own kind but no message. The job id must be cleared too, since it still
    // held "j" from the upload that succeeded.
    EXPECT_TRUE(text.isEmpty());
    EXPECT_TRUE(jobId.isEmpty());
    EXPECT_EQ(cancelling.reports, 2);
}

TEST_F(ConvertRequests, UploadRefusals) {
    struct Case {
        Reply reply;
        int kind;
        QString text;
    };
    const QString uploadFailed =
        QStringLiteral("Upload failed. The file may be too large for the server, or the connection dropped.");
    // A job counts as accepted when status 202 and a job_id come together; either one alone is a
    // server error. A 400 is split by its error code: invalid_request becomes kCloudTooLarge with
    // a fixed text in place of "nope", while empty_file passes the service's own message on. The
    // 413 case has a body that is not JSON, so there the status alone must decide.
    const Case cases[] = {
        {Json(202, "{}"), kCloudServerError, DefaultCloudErrorMessage(kCloudServerError)},
        {Json(200, R"({"job_id":"j"})"), kCloudServerError, DefaultCloudErrorMessage(kCloudServerError)},
        {Json(400, R"({"error":"invalid_request","message":"nope"})"), kCloudTooLarge, uploadFailed},
        {Json(400, R"({"error":"unsupported_tool"})"), kCloudBadRequest, DefaultCloudErrorMessage(kCloudBadRequest)},
        {Json(400, R"({"error":"empty_file","message":"Empty."})"), kCloudFailed, "Empty."},
        {Json(400, R"({"error":"other"})"), kCloudServerError, DefaultCloudErrorMessage(kCloudServerError)},
        {Json(401, "{}"), kCloudUnauthorized, DefaultCloudErrorMessage(kCloudUnauthorized)},
        {Json(413, "<html>"), kCloudTooLarge, DefaultCloudErrorMessage(kCloudTooLarge)},
        {Json(503, "{}"), kCloudUnavailable, DefaultCloudErrorMessage(kCloudUnavailable)},
    };
    for (const Case& c : cases) {
        // Replaces the reply of the case before on the same path.
        service.Set("POST", kUploadPath, c.reply);
        EXPECT_FALSE(
            UploadConvertJob(endpoint, Path(source), QStringLiteral("pdf2word"), {}, jobId, &text, &kind, nullptr))
            << c.reply.status << c.reply.body;
        EXPECT_EQ(kind, c.kind) << c.reply.status << c.reply.body;
        EXPECT_EQ(text, c.text) << c.reply.status << c.reply.body;
    }
}

// No replies are set up here, and the last line expects an empty request log. Each refusal must
// therefore be decided from the arguments alone, before anything is sent.
TEST_F(ConvertRequests, LocalRefusalsSendNothing) {
    const std::filesystem::path empty = folder / "empty.pdf";
    pelcaro_test::WriteFile(empty, "");
    ApiEndpoint noToken = endpoint;
    noToken.token.clear();
    ApiEndpoint noUrl = endpoint;
    noUrl.url.clear();
    EXPECT_FALSE(UploadConvertJob(noUrl, Path(source), "pdf2word", {}, jobId, &text, &kind, nullptr));
    EXPECT_EQ(kind, kCloudFailed);
    EXPECT_FALSE(UploadConvertJob(noToken, Path(source), "pdf2word", {}, jobId, &text, &kind, nullptr));
    EXPECT_EQ(kind, kCloudUnauthorized);
    EXPECT_EQ(text, QStringLiteral("Please sign in first."));
    EXPECT_FALSE(
        UploadConvertJob(endpoint, Path(folder / "missing.pdf"), "pdf2word", {}, jobId, &text, &kind, nullptr));
    EXPECT_EQ(kind, kCloudFailed);
    EXPECT_FALSE(UploadConvertJob(endpoint, Path(empty), "pdf2word", {}, jobId, &text, &kind, nullptr));
    EXPECT_EQ(kind, kCloudFailed);
    // Both the tool and the file are missing. The kind shows that the tool is checked first, as a
    // missing file alone gives kCloudFailed.
    EXPECT_FALSE(UploadConvertJob(endpoint, Path(folder / "missing.pdf"), {}, {}, jobId, &text, &kind, nullptr));
    EXPECT_EQ(kind, kCloudBadRequest);
    EXPECT_EQ(text, QStringLiteral("This kind of conversion is not supported yet."));

    // Ids the service cannot have handed out never reach a URL.
    CloudJobStatus status;
    // Put into a path unchecked, "../x" would climb out of the job's folder, "j?x=1" would begin a
    // query, and "%2e%2e" is ".." in escaped form.
    for (const char* id : {"../x", "a/b", "", "a b", "j?x=1", "%2e%2e"}) {
        EXPECT_FALSE(PollConvertJob(endpoint, QString::fromUtf8(id), status, &text, &kind)) << id;
        EXPECT_EQ(kind, kCloudFailed) << id;
        EXPECT_FALSE(DownloadConvertResult(endpoint, QString::fromUtf8(id), "r.docx", Path(folder / "out.docx"),
                                           nullptr, &text, &kind))
            << id;
    }
    // The letter itself is harmless, so it is the length of 129 that must cause the refusal.
    EXPECT_FALSE(PollConvertJob(endpoint, QString(129, u'a'), status, &text, &kind));
    EXPECT_FALSE(PollConvertJob(noToken, QStringLiteral("j"), status, &text, &kind));
    EXPECT_EQ(kind, kCloudUnauthorized);
    // The result's name comes from the job record the service sent, so an empty one counts as a
    // server error and not as a local failure.
    EXPECT_FALSE(DownloadConvertResult(endpoint, "j", {}, Path(folder / "out.docx"), nullptr, &text, &kind));
    EXPECT_EQ(kind, kCloudServerError);
    EXPECT_TRUE(service.Requests().empty());
}

TEST_F(ConvertRequests, PollFillsTheJobRecord) {
    constexpr char kPoll[] = "/api/v1/convert/file/jobs/job_7";
    // The 99.7 must come out as 99, cut and not rounded, so an unfinished figure never reads as
    // 100. Of the two files the first gives the name, and both are counted.
    service.Set(
        "GET", kPoll,
        Json(200,
             R"({"status":"completed","progress":99.7,"position":3,"files":[{"name":"report.docx"},{"name":"b"}]})"));
    CloudJobStatus status;
    ASSERT_TRUE(PollConvertJob(endpoint, QStringLiteral("job_7"), status, &text, &kind));
    EXPECT_EQ(status.status, QStringLiteral("completed"));
    EXPECT_EQ(status.progress, 99);
    EXPECT_EQ(status.position, 3);
    EXPECT_EQ(status.fileName, QStringLiteral("report.docx"));
    EXPECT_EQ(status.fileCount, 2);
    EXPECT_EQ(service.RequestsTo(kPoll).at(0).Header("Accept"), "application/json");

    service.Set("GET", kPoll, Json(200, R"({"status":"failed","error":"Bad scan","files":[]})"));
    // A failed job is still a successful poll: the call returns true and the reason is in
    // status.error. The same status object is passed again, so the empty name and the count of 0
    // show that the old record's values are gone.
    ASSERT_TRUE(PollConvertJob(endpoint, QStringLiteral("job_7"), status, &text, &kind));
    EXPECT_EQ(status.error, QStringLiteral("Bad scan"));
    EXPECT_TRUE(status.fileName.isEmpty());
    EXPECT_EQ(status.fileCount, 0);

    // Valid JSON, but an array where a record is expected.
    service.Set("GET", kPoll, Json(200, "[1]"));
    EXPECT_FALSE(PollConvertJob(endpoint, QStringLiteral("job_7"), status, &text, &kind));
    EXPECT_EQ(kind, kCloudServerError);
    // The upload turns this same error code into kCloudTooLarge with its own text. A poll sends no
    // file, so here it stays a server error and keeps the service's message.
    service.Set("GET", kPoll, Json(400, R"({"error":"invalid_request","message":"Gone."})"));
    EXPECT_FALSE(PollConvertJob(endpoint, QStringLiteral("job_7"), status, &text, &kind));
    EXPECT_EQ(kind, kCloudServerError);
    EXPECT_EQ(text, QStringLiteral("Gone."));
}

TEST_F(ConvertRequests, DownloadWritesTheServedBytes) {
    const std::string served(3 * 65536 + 5, 'd');
    // The reply is registered under the decoded path, while the recorded target shows what was
    // sent: each é is the bytes C3 A9 and becomes %C3%A9, and the space becomes %20, not a plus
    // sign.
    service.Set("GET", "/api/v1/convert/file/job_2/r\xc3\xa9sum\xc3\xa9 final.docx",
                Reply{200, "application/octet-stream", served});
    const std::filesystem::path out = folder / "out.docx";
    CountingProgress progress;
    ASSERT_TRUE(DownloadConvertResult(endpoint, "job_2", QStringLiteral("r\u00e9sum\u00e9 final.docx"), Path(out),
                                      &progress, &text, &kind));
    EXPECT_EQ(pelcaro_test::ReadFile(out), served);
    EXPECT_EQ(progress.last, 100.0f);
    EXPECT_EQ(service.Requests().at(0).target, "/api/v1/convert/file/job_2/r%C3%A9sum%C3%A9%20final.docx");
    EXPECT_EQ(service.Requests().at(0).Header("Accept"), "*/*");
}

TEST_F(ConvertRequests, FailedOrCancelledDownloadsLeaveNoFile) {
    constexpr char kResult[] = "/api/v1/convert/file/job_3/r.docx";
    const std::filesystem::path out = folder / "out.docx";
    Reply truncated{200, "application/octet-stream", std::string(200000, 't')};
    // The reply breaks off after 70,000 of its 200,000 bytes. Status 200 has arrived by then, so
    // the missing rest has to be noticed for the call to fail as kCloudNetwork.
    truncated.truncateAfter = 70000;
    service.Set("GET", kResult, truncated);
    EXPECT_FALSE(DownloadConvertResult(endpoint, "job_3", "r.docx", Path(out), nullptr, &text, &kind));
    EXPECT_EQ(kind, kCloudNetwork);

    Reply slow{200, "application/octet-stream", std::string(400000, 's')};
    // 400,000 bytes in pieces of 65,536 make seven pieces, so a cancel after the first report
    // falls while the transfer is still running.
    slow.pieceSize = 65536;
    service.Set("GET", kResult, slow);
    CountingProgress cancelling;
    cancelling.cancelAfter = 1;
    EXPECT_FALSE(DownloadConvertResult(endpoint, "job_3", "r.docx", Path(out), &cancelling, &text, &kind));
    EXPECT_EQ(kind, kCloudCancelled);
    EXPECT_TRUE(text.isEmpty());

    service.Set("GET", kResult, Json(404, R"({"error":"not_found","message":"No such result."})"));
    EXPECT_FALSE(DownloadConvertResult(endpoint, "job_3", "r.docx", Path(out), nullptr, &text, &kind));
    EXPECT_EQ(kind, kCloudServerError);
    EXPECT_EQ(text, QStringLiteral("No such result."));
    // Nothing of the three attempts is left beside the source.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
}

TEST_F(ConvertRequests, TheTokenGoesOnlyToTheServiceHost) {
    LoopbackService foreign;
    // The foreign service would answer with a good file, so a followed redirect would show both as
    // a success and in its request log.
    foreign.Set("GET", "/stolen.docx", Reply{200, "application/octet-stream", "foreign"});
    service.Set("GET", "/api/v1/convert/file/job_4/r.docx",
                Reply{302, "text/plain", "", {{"Location", foreign.BaseUrl() + "/stolen.docx"}}});
    const std::filesystem::path out = folder / "out.docx";
    EXPECT_FALSE(DownloadConvertResult(endpoint, "job_4", "r.docx", Path(out), nullptr, &text, &kind));
    EXPECT_FALSE(std::filesystem::exists(out));
    EXPECT_TRUE(foreign.Requests().empty());
    EXPECT_FALSE(foreign.AnyRequestHolds("tok-9"));
    for (const auto& request : service.Requests())
        EXPECT_EQ(request.Header("Authorization"), "Bearer tok-9");

    // A base URL in plain http to a host that is not loopback is refused before any exchange,
    // so neither the token nor a document password travels in clear.
    ApiEndpoint remote = endpoint;
    // Names under .invalid are reserved and never resolve. Getting kCloudInsecureAddress and not a
    // network error shows that the address is judged before any lookup.
    remote.url = QStringLiteral("http://example.invalid/api/v1");
    EXPECT_FALSE(
        UploadConvertJob(remote, Path(source), "pdf2word", QStringLiteral("pw"), jobId, &text, &kind, nullptr));
    EXPECT_EQ(kind, kCloudInsecureAddress);
    EXPECT_EQ(text, DefaultCloudErrorMessage(kCloudInsecureAddress));
}

}  // namespace
