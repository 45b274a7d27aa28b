// Translation requests, the language tables and the AI reply payload.
#include <gtest/gtest.h>

#include <json/value.h>

#include "IPDF_Progress.h"
#include "cloud/AiReplyPayload.h"
#include "cloud/CloudErrors.h"
#include "cloud/JsonReply.h"
#include "cloud/TranslateLanguages.h"
#include "cloud/TranslateRequests.h"
#include "ai_service_fixture.h"
#include "support/loopback_service.h"
#include "support/test_env.h"

namespace {

using namespace cloud;
using pelcaro_test::LoopbackService;
using pelcaro_test::Reply;

// Drives the translation calls against a loopback service, then checks the language tables and the
// AI reply parser without a network. A request test sets a canned reply, makes the call, and
// compares the returned values, the error kind and text, and the request the service recorded. A
// translation job goes through upload, poll and download, where the job id from the upload names
// the later paths. The table tests look up languages by list index and by key, which are different
// numbers. The payload tests parse small JSON texts and show which members are taken, skipped or
// added up.
const QString kTranslationFailed = QStringLiteral("Translation failed. Please try again later.");

// The base fixture supplies the service, context, folder, PDF path, error text and kind that the
// tests below use; the two arguments are the name and content of the PDF.
class TranslateRequests : public AiServiceFixture {
protected:
    TranslateRequests() : AiServiceFixture("paper.pdf", "%PDF-1.5 paper") {}
};

TEST_F(TranslateRequests, UploadSendsTheLanguageAndPages) {
    service.Set("POST", "/api/v1/translate/file", Json(202, R"({"job_id":"t_1"})"));
    QString job;
    // An empty language falls back to "zh-CN", and empty pages leave the form field out altogether
    // instead of sending it blank.
    ASSERT_TRUE(UploadTranslateJob(context, pdf, {}, {}, job, &text, &kind, nullptr));
    EXPECT_EQ(job, QStringLiteral("t_1"));
    ASSERT_TRUE(
        UploadTranslateJob(context, pdf, QStringLiteral("fr"), QStringLiteral("1-3"), job, &text, &kind, nullptr));
    const auto sent = service.RequestsTo("/api/v1/translate/file");
    EXPECT_EQ(sent[0].formFields.at("target_lang"), "zh-CN");
    EXPECT_EQ(sent[0].formFields.count("pages"), 0u);
    EXPECT_EQ(sent[1].formFields.at("target_lang"), "fr");
    EXPECT_EQ(sent[1].formFields.at("pages"), "1-3");
    EXPECT_EQ(sent[1].fileName, "paper.pdf");
    EXPECT_EQ(sent[1].Header("Content-Type"), "multipart/form-data; boundary=----PelcaroTranslateBoundary8Wq3");

    // Success needs both the 202 status and a job id: a 202 with an empty object fails, and so
    // does a 200 that carries an id.
    service.Set("POST", "/api/v1/translate/file", Json(202, "{}"));
    EXPECT_FALSE(UploadTranslateJob(context, pdf, {}, {}, job, &text, &kind, nullptr));
    EXPECT_EQ(kind, kCloudServerError);
    EXPECT_EQ(text, kTranslationFailed);
    service.Set("POST", "/api/v1/translate/file", Json(200, R"({"job_id":"t"})"));
    EXPECT_FALSE(UploadTranslateJob(context, pdf, {}, {}, job, &text, &kind, nullptr));
    EXPECT_EQ(kind, kCloudServerError);
}

TEST_F(TranslateRequests, PollAndDownload) {
    // An empty files array still counts as a good poll: the file count is 0 and the file name
    // stays empty.
    service.Set("GET", "/api/v1/translate/file/jobs/t_2", Json(200, R"({"status":"running","progress":40,"phase":"ocr",
        "page_total":10,"page_done":4,"error":"","error_code":"","files":[]})"));
    TranslateJobStatus status;
    ASSERT_TRUE(PollTranslateJob(context, QStringLiteral("t_2"), status, &text, &kind));
    EXPECT_EQ(status.phase, QStringLiteral("ocr"));
    EXPECT_EQ(status.pageDone, 4);
    EXPECT_EQ(status.fileCount, 0);
    EXPECT_TRUE(status.fileName.isEmpty());
    // The body is valid JSON but a string, not an object, so the poll fails although the status is
    // 200.
    service.Set("GET", "/api/v1/translate/file/jobs/t_2", Json(200, "\"done\""));
    EXPECT_FALSE(PollTranslateJob(context, QStringLiteral("t_2"), status, &text, &kind));
    EXPECT_EQ(text, kTranslationFailed);

    // The service is given the path with decoded UTF-8 bytes, while the recorded target further
    // down shows what was sent: the space as %20 and the two Chinese characters as six escaped
    // bytes. The space after \x87 also ends that escape, since an "f" directly behind it would be
    // read as another hex digit.
    service.Set("GET", "/api/v1/translate/file/t_2/\xe8\xae\xba\xe6\x96\x87 fr.pdf",
                Reply{200, "application/pdf", "translated"});
    const auto out = folder / "out.pdf";
    ASSERT_TRUE(DownloadTranslatedFile(context, QStringLiteral("t_2"), QStringLiteral("\u8bba\u6587 fr.pdf"),
                                       QString::fromStdString(out.string()), nullptr, &text, &kind));
    EXPECT_EQ(pelcaro_test::ReadFile(out), "translated");
    EXPECT_EQ(service.Requests().back().target, "/api/v1/translate/file/t_2/%E8%AE%BA%E6%96%87%20fr.pdf");

    // The message in the error body reaches the caller in place of the general failure text, and
    // no file is left at the output path.
    service.Set("GET", "/api/v1/translate/file/t_2/x.pdf", Json(503, R"({"message":"Later."})"));
    EXPECT_FALSE(DownloadTranslatedFile(context, QStringLiteral("t_2"), QStringLiteral("x.pdf"),
                                        QString::fromStdString((folder / "x.pdf").string()), nullptr, &text, &kind));
    EXPECT_EQ(kind, kCloudUnavailable);
    EXPECT_EQ(text, QStringLiteral("Later."));
    EXPECT_FALSE(std::filesystem::exists(folder / "x.pdf"));
    // Counted before the two refused calls, so the equal count at the end proves that neither an
    // empty file name nor a job id with a path step in it led to a request.
    const size_t sent = service.Requests().size();
    EXPECT_FALSE(
        DownloadTranslatedFile(context, QStringLiteral("t_2"), {}, QStringLiteral("/tmp/x"), nullptr, &text, &kind));
    EXPECT_EQ(kind, kCloudServerError);
    EXPECT_FALSE(PollTranslateJob(context, QStringLiteral("../t"), status, &text, &kind));
    EXPECT_EQ(service.Requests().size(), sent);
}

TEST_F(TranslateRequests, TextTranslation) {
    service.Set("POST", "/api/v1/translate", Json(200, R"({"translated":"Bonjour"})"));
    QString translated;
    ASSERT_TRUE(TranslateText(context, QStringLiteral("Hello"), {}, {}, translated, &text, &kind));
    EXPECT_EQ(translated, QStringLiteral("Bonjour"));
    ASSERT_TRUE(TranslateText(context, QStringLiteral("Hello"), QStringLiteral("fr"), QStringLiteral("document"),
                              translated, &text, &kind));
    const auto sent = service.RequestsTo("/api/v1/translate");
    // An empty mode is sent as "selection" and an empty language as "zh-CN". The members are
    // sorted and a newline ends the body, so the whole text can be compared.
    EXPECT_EQ(sent[0].body, "{\"mode\":\"selection\",\"target_lang\":\"zh-CN\",\"text\":\"Hello\"}\n");
    EXPECT_EQ(sent[1].body, "{\"mode\":\"document\",\"target_lang\":\"fr\",\"text\":\"Hello\"}\n");

    // An empty translation in a 200 reply counts as a server error, so a caller that gets true has
    // text to show.
    service.Set("POST", "/api/v1/translate", Json(200, R"({"translated":""})"));
    EXPECT_FALSE(TranslateText(context, QStringLiteral("Hello"), {}, {}, translated, &text, &kind));
    EXPECT_EQ(kind, kCloudServerError);
    EXPECT_EQ(text, kTranslationFailed);
    EXPECT_FALSE(TranslateText(context, QString(), {}, {}, translated, &text, &kind));
    EXPECT_EQ(kind, kCloudBadRequest);
    EXPECT_EQ(text, kTranslationFailed);
    // Two good calls and the one with the empty answer make three; the call with empty source text
    // was refused as a bad request without being sent.
    EXPECT_EQ(service.RequestsTo("/api/v1/translate").size(), 3u);
}

TEST(TranslateLanguages, ListAndCodes) {
    EXPECT_EQ(GetTranslateLanguageCount(), 17);
    int key = -1, id = -1;
    ASSERT_TRUE(GetTranslateLanguageAt(16, key, id));
    EXPECT_EQ(key, 10);
    EXPECT_EQ(id, 34226);
    // With 17 rows the last index is 16. An index past the end returns false and leaves the
    // outputs alone, so key still holds 10 from the call before.
    EXPECT_FALSE(GetTranslateLanguageAt(17, key, id));
    EXPECT_EQ(key, 10);
    EXPECT_EQ(GetTranslateLanguageName(35), QStringLiteral("Ireland"));
    EXPECT_EQ(GetTranslateLanguageName(0), QStringLiteral("Auto detect"));
    // Keys have gaps: 2 has no name although 0 and 35 do, so a loop must run over list indexes and
    // fetch the key from there.
    EXPECT_TRUE(GetTranslateLanguageName(2).isEmpty());
    struct Case {
        int kind;
        int key;
        const char* code;
    };
    // The same key can have another code for another provider kind: key 6 is "zh-CN" for kind 7
    // and "en" for kind 8. An empty string in the table means that no code is returned for that
    // pair.
    const Case cases[] = {
        {7, 6, "zh-CN"}, {7, 0, "en"}, {1, 7, "cht"}, {3, 32, "jp"}, {4, 3, "huangarian"}, {5, 6, ""},
        {8, 6, "en"},    {7, 4, "en"}, {2, 13, ""},   {6, 13, ""},   {7, 37, "sr"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetProviderLanguageCode(c.kind, c.key), QString::fromUtf8(c.code)) << c.kind << " " << c.key;
    // The answer language is the language code, so a chosen language reaches the service.
    EXPECT_EQ(GetTranslateLanguageCode(6), std::optional<QString>(QStringLiteral("zh-CN")));
    EXPECT_EQ(GetTranslateLanguageCode(13), std::optional<QString>(QStringLiteral("fr")));
    // A key without a code gives an empty optional here, whereas the provider lookup above answers
    // "en" for the same key 4 with kind 7.
    EXPECT_FALSE(GetTranslateLanguageCode(4).has_value());
    // Every row of the list but the first has a code the service takes.
    for (int i = 1; i < GetTranslateLanguageCount(); ++i) {
        ASSERT_TRUE(GetTranslateLanguageAt(static_cast<unsigned>(i), key, id));
        EXPECT_TRUE(GetTranslateLanguageCode(key).has_value()) << key;
        EXPECT_FALSE(GetTranslateLanguageName(key).isEmpty()) << key;
    }
}

Json::Value Parsed(const char* text) {
    Json::Value value;
    // EXPECT is used since the ASSERT macros return without a value and so do not compile in a
    // function that returns one. After a failed parse the test goes on with whatever the value
    // holds.
    EXPECT_TRUE(ParseJsonText(text, value));
    return value;
}

TEST(AiReplyPayloads, FillsFromTheAssistantObject) {
    struct Case {
        const char* json;
        QString content;
        QString root;
        std::vector<int> pages;
        bool trimmed;
    };
    // Key points become "- " lines below the content, and non-string ones are skipped, so ["x",3]
    // adds one line. A tree root stands in for missing content. The trimmed flag is set by an
    // object, even an empty one, but not by true. Sources count inside the payload, not beside it,
    // and need a numeric page: of 3, "4" and a bare 5, just 3 is kept.
    const Case cases[] = {
        {R"({"content":"A","payload":{"key_points":["x","y"]}})", "A\n- x\n- y", "", {}, false},
        {R"({"content":"","payload":{"key_points":["x",3]}})", "- x", "", {}, false},
        {R"({"content":"C","payload":{"key_points":[1,2]}})", "C", "", {}, false},
        {R"({"payload":{"tree":{"root":"R","nodes":[{"id":"1","label":"L"},5]}}})", "R", "R", {}, false},
        {R"({"content":"C","payload":{"trimmed":true}})", "C", "", {}, false},
        {R"({"content":"C","payload":{"trimmed":{}}})", "C", "", {}, true},
        {R"({"content":"C","payload":{"sources":[{"page":3},{"page":"4"},5]}})", "C", "", {3}, false},
        {R"({"content":"C","sources":[{"page":3}]})", "C", "", {}, false},
    };
    for (const Case& c : cases) {
        // A fresh payload for each case is needed because parsing adds to the pages already there.
        AiReplyPayload payload;
        ParseAiReplyPayload(Parsed(c.json), payload);
        EXPECT_EQ(payload.content, c.content) << c.json;
        EXPECT_EQ(payload.root, c.root) << c.json;
        EXPECT_EQ(payload.sourcePages, c.pages) << c.json;
        EXPECT_EQ(payload.trimmed, c.trimmed) << c.json;
    }
    AiReplyPayload tree;
    ParseAiReplyPayload(Parsed(R"({"payload":{"tree":{"root":"R","nodes":[{"id":"1","label":"L"},5]}}})"), tree);
    // The bare 5 in the node list still takes a place, as a node with an empty id. Sources differ:
    // there an odd entry is dropped.
    ASSERT_EQ(tree.nodes.size(), 2u);
    EXPECT_EQ(tree.nodes[0].label, QStringLiteral("L"));
    EXPECT_TRUE(tree.nodes[0].parent.isEmpty());
    EXPECT_TRUE(tree.nodes[1].id.isEmpty());

    // Parsing the same reply twice gives page 1 twice. Whoever reuses a payload must call Clear
    // first, which empties the pages and resets the flag.
    AiReplyPayload twice;
    const Json::Value sources = Parsed(R"({"payload":{"sources":[{"page":1}],"byok":true}})");
    ParseAiReplyPayload(sources, twice);
    ParseAiReplyPayload(sources, twice);
    EXPECT_EQ(twice.sourcePages, (std::vector<int>{1, 1}));
    EXPECT_TRUE(twice.byok);
    twice.Clear();
    EXPECT_TRUE(twice.sourcePages.empty());
    EXPECT_FALSE(twice.byok);
}

}  // namespace
