/*
 * Carries out a conversion on the server in three blocking steps that depend on each other:
 * UploadConvertJob yields a job id, PollConvertJob takes it and reports the result's file name,
 * and DownloadConvertResult needs both to fetch the file. Each step resets its error outputs,
 * checks its arguments before opening a connection, and turns an unexpected HTTP status into an
 * error kind and text through MapReplyError. Nothing is kept between calls, so the caller carries
 * the id and the name from one step to the next.
 */
#include "cloud/ConvertRequests.h"

#include "IPDF_Progress.h"
#include "base/lang/LanguageLayer.h"
#include "base/resources/StringTable.h"
#include "cloud/AiServiceContext.h"
#include "cloud/CloudErrors.h"
#include "cloud/HttpRequest.h"
#include "cloud/JsonReply.h"
#include "cloud/MultipartUpload.h"
#include "cloud/TextUtils.h"

#include <iterator>

namespace cloud {

namespace {

constexpr char kBoundary[] = "----PelcaroConvertBoundary2Qm7Tb1";
// In milliseconds: five minutes for the two requests that carry a file, thirty seconds for the
// poll, which reads a JSON reply.
constexpr int kUploadTimeoutMs = 300000;
constexpr int kPollTimeoutMs = 30000;
constexpr int kDownloadTimeoutMs = 300000;

struct ToolName {
    const char16_t* ui;
    const char16_t* server;
};

// The images-to-pdf conversion is absent because its tool also depends on the file's extension;
// MapConvertToolName handles it after this table.
constexpr ToolName kTools[] = {
    {u"pdf-to-word", u"pdf2word"},   {u"word-to-pdf", u"word2pdf"}, {u"pdf-to-excel", u"pdf2excel"},
    {u"excel-to-pdf", u"excel2pdf"}, {u"pdf-to-ppt", u"pdf2ppt"},   {u"ppt-to-pdf", u"ppt2pdf"},
    {u"pdf-to-text", u"pdf2txt"},
};

struct MimeType {
    const char16_t* extension;
    const char16_t* type;
};

constexpr MimeType kMimeTypes[] = {
    {u"pdf", u"application/pdf"},
    {u"doc", u"application/msword"},
    {u"docx", u"application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
    {u"xls", u"application/vnd.ms-excel"},
    {u"xlsx", u"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
    {u"ppt", u"application/vnd.ms-powerpoint"},
    {u"pptx", u"application/vnd.openxmlformats-officedocument.presentationml.presentation"},
    {u"txt", u"text/plain"},
    {u"html", u"text/html"},
    {u"htm", u"text/html"},
    {u"png", u"image/png"},
    {u"jpg", u"image/jpeg"},
    {u"jpeg", u"image/jpeg"},
};

// The error of a refused conversion request.
void MapReplyError(int status, const std::string& body, bool upload, ErrorOutputs& errors) {
    Json::Value reply;
    ParseJsonText(body, reply);
    const std::string code = JsonString(reply, "error");
    // For an upload this pair is reported as a file that is too large, with a fixed text instead
    // of the service's message. The same reply to a poll matches no branch below and ends as
    // kCloudServerError.
    if (upload && status == 400 && code == "invalid_request") {
        errors.Set(kCloudTooLarge, LoadLangString(strings::kCloudUploadFailed));
        return;
    }
    // The kind for whatever the branches leave over: a 500, or a 400 with an unlisted code, stays
    // a server error. For 400 the code decides; for 401, 413 and 503 the status alone does.
    int kind = kCloudServerError;
    if (status == 400 && (code == "ocr_not_supported" || code == "unsupported_tool"))
        kind = kCloudBadRequest;
    else if (status == 400 && code == "empty_file")
        kind = kCloudFailed;
    else if (status == 401)
        kind = kCloudUnauthorized;
    else if (status == 413)
        kind = kCloudTooLarge;
    else if (status == 503)
        kind = kCloudUnavailable;
    errors.Set(kind, DefaultCloudErrorMessage(kind, JsonWide(reply, "message")));
}

// Fits MapReplyError to the callback DownloadToFile takes, which has no upload flag.
void MapRefusal(int status, const std::string& body, ErrorOutputs& errors) {
    MapReplyError(status, body, false, errors);
}

// Kind 4 without a token (or base URL), kind 1 for a job id the service cannot have given.
bool CheckJobRequest(const ApiEndpoint& endpoint, const QString& jobId, ErrorOutputs& errors) {
    // When both are missing, the text asks the user to sign in, since the token decides the
    // wording.
    if (endpoint.url.isEmpty() || endpoint.token.isEmpty()) {
        errors.Set(kCloudUnauthorized, LoadLangString(endpoint.token.isEmpty() ? strings::kCloudSignInFirst
                                                                               : strings::kCloudOperationFailed));
        return false;
    }
    // The id goes into the request path as it stands, without percent-encoding, so its form is
    // checked before a URL is built from it.
    if (!IsServiceId(jobId)) {
        errors.SetKind(kCloudFailed);
        return false;
    }
    return true;
}

}  // namespace

QString MapConvertToolName(const QString& uiName, const QString& filePath) {
    if (uiName.isEmpty())
        return {};
    // The comparison is exact and case-sensitive, so "PDF-to-Word" finds no tool.
    for (const ToolName& tool : kTools)
        if (uiName == QString::fromUtf16(tool.ui))
            return QString::fromUtf16(tool.server);
    // The server has a separate tool for each image format: extension "png" gives "png2pdf", "jpg"
    // and "jpeg" give "jpg2pdf", and another one such as "gif" falls through to the empty name,
    // which UploadConvertJob refuses as kCloudBadRequest.
    if (uiName == u"images-to-pdf") {
        const QString extension = GetFileExtensionFromPath(filePath);
        if (extension == u"png")
            return QStringLiteral("png2pdf");
        if (extension == u"jpg" || extension == u"jpeg")
            return QStringLiteral("jpg2pdf");
    }
    return {};
}

QString MimeTypeForExtension(const QString& extension) {
    for (const MimeType& type : kMimeTypes)
        if (extension == QString::fromUtf16(type.extension))
            return QString::fromUtf16(type.type);
    // The generic binary type, for an extension the table lacks or an empty one.
    return QStringLiteral("application/octet-stream");
}

bool UploadConvertJob(const ApiEndpoint& endpoint, const QString& filePath, const QString& tool,
                      const QString& password, QString& jobId, QString* errorText, int* errorKind,
                      IPDF_Progress* progress) {
    ErrorOutputs errors(errorText, errorKind, &DefaultCloudErrorMessage);
    errors.Reset();
    // Cleared before the first check, so a failed call cannot leave an earlier job's id with the
    // caller.
    jobId.clear();
    if (endpoint.url.isEmpty()) {
        errors.SetKind(kCloudFailed);
        return false;
    }
    if (endpoint.token.isEmpty()) {
        errors.Set(kCloudUnauthorized, LoadLangString(strings::kCloudSignInFirst));
        return false;
    }
    if (tool.isEmpty()) {
        errors.Set(kCloudBadRequest, LoadLangString(strings::kCloudConversionUnsupported));
        return false;
    }
    if (!IsReadableNonEmptyFile(filePath)) {
        errors.SetKind(kCloudFailed);
        return false;
    }
    MultipartForm form;
    form.boundary = kBoundary;
    form.fields.emplace_back("tool", WideToUtf8(tool));
    // Without a password the field is left out altogether, not sent empty.
    if (!password.isEmpty())
        form.fields.emplace_back("password", WideToUtf8(password));
    const QString name = GetFileNameFromPath(filePath);
    form.fileName = name.isEmpty() ? std::string("document") : WideToUtf8(name);
    form.fileContentType = WideToUtf8(MimeTypeForExtension(GetFileExtensionFromPath(filePath)));

    HttpRequest request;
    if (!request.Open(endpoint.url + QStringLiteral("/convert/file"), QStringLiteral("POST"), kUploadTimeoutMs,
                      endpoint.token, errors.TextOut(), errors.KindOut())) {
        errors.UseTextOfStoredKind();
        return false;
    }
    int status = 0;
    if (!SendMultipartFile(request, form, filePath, progress, errors))
        return false;
    if (!request.ReadStatus(status, errors.TextOut(), errors.KindOut())) {
        errors.UseTextOfStoredKind();
        return false;
    }
    std::string body;
    // Read before the status is judged, because a refusal's error code and message are in the body
    // too.
    request.ReadBody(body);
    // Acceptance is 202 alone; even a 200 goes through MapReplyError and comes out as
    // kCloudServerError.
    if (status != 202) {
        MapReplyError(status, body, true, errors);
        return false;
    }
    Json::Value reply;
    ParseJsonText(body, reply);
    jobId = JsonWide(reply, "job_id");
    // An accepted job without an id could be neither polled nor downloaded, so it counts as a
    // server error.
    if (jobId.isEmpty()) {
        errors.SetKind(kCloudServerError);
        return false;
    }
    // Reported once the job id is in hand, so 100 means the service has taken the job, not merely
    // that the bytes were sent.
    if (progress)
        progress->SetPos(100.0f);
    return true;
}

bool PollConvertJob(const ApiEndpoint& endpoint, const QString& jobId, CloudJobStatus& status, QString* errorText,
                    int* errorKind, IPDF_Progress* progress) {
    ErrorOutputs errors(errorText, errorKind, &DefaultCloudErrorMessage);
    errors.Reset();
    // Starts from defaults, so a failed poll does not show the values of the one before.
    status = CloudJobStatus{};
    if (!CheckJobRequest(endpoint, jobId, errors))
        return false;
    HttpRequest request;
    int code = 0;
    if (!GetStatus(request, endpoint.token, endpoint.url + QStringLiteral("/convert/file/jobs/") + jobId,
                   kPollTimeoutMs, QStringLiteral("application/json"), progress, code, errors))
        return false;
    std::string body;
    request.ReadBody(body);
    if (code != 200) {
        MapReplyError(code, body, false, errors);
        return false;
    }
    Json::Value reply;
    // Looking up a member by name needs a JSON object, so an array or a bare string is turned away
    // here along with text that does not parse.
    if (!ParseJsonText(body, reply) || !reply.isObject()) {
        errors.SetKind(kCloudServerError);
        return false;
    }
    status.status = JsonWide(reply, "status");
    status.progress = JsonInt(reply, "progress");
    status.position = JsonInt(reply, "position");
    status.error = JsonWide(reply, "error");
    const Json::Value& files = reply["files"];
    // Without a filled "files" array the count stays 0 and the name empty. Two entries named
    // "a.docx" and "b.docx" give fileCount 2 and fileName "a.docx".
    if (files.isArray() && !files.empty()) {
        status.fileCount = static_cast<int>(files.size());
        status.fileName = JsonWide(files[0], "name");
    }
    return true;
}

bool DownloadConvertResult(const ApiEndpoint& endpoint, const QString& jobId, const QString& resultName,
                           const QString& outputPath, IPDF_Progress* progress, QString* errorText, int* errorKind) {
    ErrorOutputs errors(errorText, errorKind, &DefaultCloudErrorMessage);
    errors.Reset();
    if (!CheckJobRequest(endpoint, jobId, errors))
        return false;
    // The name is part of the download address, so without one there is nothing to ask for.
    if (resultName.isEmpty()) {
        errors.SetKind(kCloudServerError);
        return false;
    }
    // The name may hold spaces or characters with a meaning in a URL, so it is encoded; the id has
    // already passed CheckJobRequest.
    const QString url = endpoint.url + QStringLiteral("/convert/file/") + jobId + u'/' + PercentEncode(resultName);
    return DownloadToFile(endpoint.token, url, kDownloadTimeoutMs, outputPath, progress, &MapRefusal, errors);
}

}  // namespace cloud
