/*
 * Builds the translation requests, passes them to the shared exchange helpers and reduces the JSON
 * answers to plain outputs. A PDF takes three calls in order: the upload yields a job id, polling
 * with that id yields the state and the result's file name, and the download needs both. Nothing
 * is remembered here between the calls, so the caller carries the id and the name along. Arguments
 * are checked before an exchange starts, and a false return goes with an error kind and text
 * gathered in ErrorOutputs.
 */
#include "cloud/TranslateRequests.h"

#include "IPDF_Progress.h"
#include "base/lang/LanguageLayer.h"
#include "base/resources/StringTable.h"
#include "cloud/CloudErrors.h"
#include "cloud/JsonReply.h"
#include "cloud/MultipartUpload.h"
#include "cloud/TextUtils.h"

namespace cloud {

namespace {

// Separates the parts of the upload form. By the multipart rules this text must not occur inside a
// field or the PDF's own bytes, or the form would be split there.
constexpr char kBoundary[] = "----PelcaroTranslateBoundary8Wq3";
constexpr char16_t kDefaultTarget[] = u"zh-CN";
constexpr int kUploadTimeoutMs = 300000;
constexpr int kPollTimeoutMs = 30000;
constexpr int kDownloadTimeoutMs = 300000;
constexpr int kTextTimeoutMs = 300000;

// Shared by the upload and the text request, so an empty choice means the same target in both and
// target_lang is sent either way.
QString TargetOrDefault(const QString& target) {
    return target.isEmpty() ? QString::fromUtf16(kDefaultTarget) : target;
}

// One text for several causes; the kind tells them apart: kCloudServerError for an answer or
// result name that cannot be used, kCloudBadRequest for an empty input text.
void SetTranslationFailed(ErrorOutputs& errors, int kind) {
    errors.Set(kind, LoadLangString(strings::kTranslationFailed));
}

}  // namespace

bool UploadTranslateJob(AiServiceContext& context, const QString& pdfPath, const QString& targetLanguage,
                        const QString& pages, QString& jobId, QString* errorText, int* errorKind,
                        IPDF_Progress* progress) {
    ErrorOutputs errors(errorText, errorKind, &CloudErrorMessage);
    jobId.clear();
    if (!StartRequest(context, errors))
        return false;
    // Tested after StartRequest, so a failure there is reported ahead of an unreadable or empty
    // file.
    if (!IsReadableNonEmptyFile(pdfPath)) {
        errors.Set(kCloudFailed, LoadLangString(strings::kCloudOperationFailed));
        return false;
    }
    MultipartForm form;
    form.boundary = kBoundary;
    form.fields.emplace_back("target_lang", WideToUtf8(TargetOrDefault(targetLanguage)));
    if (!pages.isEmpty())
        form.fields.emplace_back("pages", WideToUtf8(pages));
    const QString fileName = GetFileNameFromPath(pdfPath);
    form.fileName = fileName.isEmpty() ? std::string("document.pdf") : WideToUtf8(fileName);
    form.fileContentType = "application/pdf";
    Json::Value reply;
    // 202 is HTTP's "accepted": the service has taken the job but not finished it, which is why
    // the result has to be polled for.
    if (!ExchangeMultipart(context, context.baseUrl + QStringLiteral("/translate/file"), kUploadTimeoutMs, form,
                           pdfPath, progress, 202, reply, errors))
        return false;
    jobId = JsonWide(reply, "job_id");
    // An accepted job without an id is a failure, since neither polling nor the download could
    // name it.
    if (jobId.isEmpty()) {
        SetTranslationFailed(errors, kCloudServerError);
        return false;
    }
    // A full bar here stands for the end of the upload, not of the translation.
    if (progress)
        progress->SetPos(100.0f);
    return true;
}

bool PollTranslateJob(AiServiceContext& context, const QString& jobId, TranslateJobStatus& status, QString* errorText,
                      int* errorKind) {
    ErrorOutputs errors(errorText, errorKind, &CloudErrorMessage);
    // Reset first, so a failed poll does not leave the figures of an earlier one in the caller's
    // struct.
    status = TranslateJobStatus{};
    if (!StartIdRequest(context, jobId, errors))
        return false;
    Json::Value reply;
    if (!ExchangeJson(context, QStringLiteral("GET"), context.baseUrl + QStringLiteral("/translate/file/jobs/") + jobId,
                      kPollTimeoutMs, nullptr, 200, reply, errors))
        return false;
    // The lookup of "files" below needs an object: JsonCpp does not accept a named lookup on an
    // array or a plain value.
    if (!reply.isObject()) {
        SetTranslationFailed(errors, kCloudServerError);
        return false;
    }
    status.status = JsonWide(reply, "status");
    status.progress = JsonInt(reply, "progress");
    status.position = JsonInt(reply, "position");
    status.phase = JsonWide(reply, "phase");
    status.pageTotal = JsonInt(reply, "page_total");
    status.pageDone = JsonInt(reply, "page_done");
    status.error = JsonWide(reply, "error");
    status.errorCode = JsonWide(reply, "error_code");
    const Json::Value& files = reply["files"];
    // With two entries fileCount is 2 and fileName is the first one's name; with a missing or
    // empty list they stay 0 and empty.
    if (files.isArray() && !files.empty()) {
        status.fileCount = static_cast<int>(files.size());
        status.fileName = JsonWide(files[0], "name");
    }
    return true;
}

bool DownloadTranslatedFile(AiServiceContext& context, const QString& jobId, const QString& resultName,
                            const QString& outputPath, IPDF_Progress* progress, QString* errorText, int* errorKind) {
    ErrorOutputs errors(errorText, errorKind, &CloudErrorMessage);
    if (!StartIdRequest(context, jobId, errors))
        return false;
    // The name comes from the service's own job status, so an empty one counts as a server error
    // rather than a bad request.
    if (resultName.isEmpty()) {
        SetTranslationFailed(errors, kCloudServerError);
        return false;
    }
    // The name is percent-encoded because a file name may hold characters such as "?" or "#",
    // which would end the path part of the address.
    return DownloadToFile(
        context.token, context.baseUrl + QStringLiteral("/translate/file/") + jobId + u'/' + PercentEncode(resultName),
        kDownloadTimeoutMs, outputPath, progress, &MapAiRefusal, errors);
}

bool TranslateText(AiServiceContext& context, const QString& text, const QString& targetLanguage, const QString& mode,
                   QString& translated, QString* errorText, int* errorKind) {
    ErrorOutputs errors(errorText, errorKind, &CloudErrorMessage);
    translated.clear();
    if (!StartRequest(context, errors))
        return false;
    if (text.isEmpty()) {
        SetTranslationFailed(errors, kCloudBadRequest);
        return false;
    }
    Json::Value body(Json::objectValue);
    body["text"] = WideToUtf8(text);
    body["target_lang"] = WideToUtf8(TargetOrDefault(targetLanguage));
    body["mode"] = WideToUtf8(mode.isEmpty() ? QStringLiteral("selection") : mode);
    // Kept in a local because ExchangeJson takes the body by pointer; the poll passes nullptr as
    // it sends none.
    const std::string bodyText = CompactJson(body);
    Json::Value reply;
    if (!ExchangeJson(context, QStringLiteral("POST"), context.baseUrl + QStringLiteral("/translate"), kTextTimeoutMs,
                      &bodyText, 200, reply, errors))
        return false;
    translated = JsonWide(reply, "translated");
    // An empty translation is a failure, so true guarantees some text.
    if (translated.isEmpty()) {
        SetTranslationFailed(errors, kCloudServerError);
        return false;
    }
    return true;
}

}  // namespace cloud
