/*
 * Lists, uploads, replaces, downloads and removes files of a cloud store through blocking HTTP
 * exchanges with JSON replies. Each of these operations takes one copy of the endpoint, has
 * UnusableKind check it, and uses that copy to the end, so a token changed midway does not mix
 * into it. SaveFile and UpdateFile share UploadObject, which sends the bytes to object storage,
 * and then register the resulting object key with the service. DownloadFile first asks for a link
 * and then fetches it. Failures return false through Failed, which sets the kind; kind is not
 * written on success.
 */
#include "cloud/CloudFileClient.h"

#include "cloud/ApiClient.h"
#include "cloud/CloudErrors.h"
#include "cloud/CurlExchange.h"
#include "cloud/HttpTransport.h"
#include "cloud/JsonReply.h"
#include "cloud/TextUtils.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <json/value.h>

namespace {

constexpr char kListPath[] = "/api/file/page?current=1&size=200";
constexpr char kDownloadUrlPath[] = "/api/file/downloadUrl?id=";
constexpr char kRemovePath[] = "/api/file/remove?id=";
constexpr char kPolicyPath[] = "/api/file/oss/v2/token";
constexpr char kSavePath[] = "/api/file/save";
constexpr char kUpdatePath[] = "/api/file/update";
constexpr char kStorageBucket[] = "norvanta-cn";

// Returns false so that a caller can report and leave in one statement. The message output is not
// touched: it stays as the operation left it, which is empty except when the service refuses an
// upload policy with words of its own.
bool Failed(int* kind, int value) {
    cloud::SetCloudError(nullptr, kind, value);
    return false;
}

// What a failed exchange tells the user: no answer is a network failure; an answer keeps
// what its status says (401: sign in again, 503: try later).
int RefusalKind(long status) {
    // A 200 can accompany an exchange that still did not end in kHttpOk. Without this test
    // MapCloudErrorKind would turn it into kCloudServerError, its last resort.
    if (status == 0 || status == 200)
        return cloud::kCloudNetwork;
    return cloud::MapCloudErrorKind(static_cast<int>(status), Json::Value());
}

// The kind that keeps the endpoint from being used: no token, or a base URL that is none or
// is plain http to another computer; 0 when it can be used.
int UnusableKind(const CloudFileEndpoint& endpoint) {
    // The token is pasted into a header line, where a line break would end that header and begin
    // another.
    if (endpoint.token.isEmpty() || endpoint.token.contains(u'\r') || endpoint.token.contains(u'\n'))
        return cloud::kCloudFailed;
    cloud::RestHttpClient parser;
    QString message;
    if (parser.ParseBaseUrl(endpoint.baseUrl, message))
        return 0;
    // The two refusals are told apart by the message text alone, so ParseBaseUrl has to report
    // plain http with exactly kPlainHttpRefused.
    return message == QStringView(cloud::RestHttpClient::kPlainHttpRefused) ? cloud::kCloudInsecureAddress
                                                                            : cloud::kCloudFailed;
}

std::string Url(const CloudFileEndpoint& endpoint, const char* path, const QString& id = {}) {
    cloud::RestHttpClient parser;
    QString ignored;
    parser.ParseBaseUrl(endpoint.baseUrl, ignored);
    return cloud::WideToUtf8(parser.BaseUrl()) + path + cloud::PercentEncodeUtf8(id);
}

// The token follows the header name as it is, without the "Bearer " prefix that RestHttpClient
// uses.
std::vector<std::string> AuthorizationHeader(const CloudFileEndpoint& endpoint) {
    return {"Authorization: " + cloud::WideToUtf8(endpoint.token)};
}

void FillRecord(CloudFileInfo& info, const QString& id, const QString& name, const QString& md5,
                const QString& updateTime, int64_t size) {
    // The values are matched to the members of CloudFileInfo by position, so reordering that
    // struct would silently shift them. The name fills two members, and whatever the record held
    // before is replaced.
    info = CloudFileInfo{id, QStringLiteral("file"), name, name, md5, updateTime, size, 1, 0};
}

}  // namespace

namespace cloud {

// Accepts a URL only when its host equals a list entry, with or without the port. The entry "svc"
// allows that host on whatever port the URL has, "svc:8443" only on 8443, and neither allows
// "a.svc". Entries are trimmed and lowercased first, blank ones are skipped, and an empty list
// allows nothing.
bool IsAllowedStorageUrl(const std::string& url, const QStringList& allowedHosts) {
    std::string scheme, host;
    int port = 0;
    if (!IsSecureOrLoopbackUrl(url) || !UrlOrigin(url, scheme, host, port))
        return false;
    const QString name = QString::fromStdString(host);
    const QString withPort = name + u':' + QString::number(port);
    for (const QString& allowed : allowedHosts) {
        const QString entry = allowed.trimmed().toLower();
        if (!entry.isEmpty() && (entry == name || entry == withPort))
            return true;
    }
    return false;
}

}  // namespace cloud

// Carries what UploadObject learned to the request that registers the object: its key in the
// storage, and the digest and size of the local file.
struct CloudFileClient::Upload {
    QString objectKey;
    QString md5;
    int64_t size = 0;
};

CloudFileClient::CloudFileClient(CloudFileEndpointSource endpoint) : endpoint_(std::move(endpoint)) {}

bool CloudFileClient::HasToken() { return !endpoint_().token.isEmpty(); }

// Fills files only after the whole reply has passed its checks, so a failure leaves the list empty
// rather than partly filled.
bool CloudFileClient::ListFiles(CloudFileInfoArray& files, QString& message, int* kind) {
    files.clear();
    message.clear();
    const CloudFileEndpoint endpoint = endpoint_();
    if (const int unusable = UnusableKind(endpoint))
        return Failed(kind, unusable);
    std::string body;
    long status = 0;
    if (cloud::HttpGetJson(Url(endpoint, kListPath), AuthorizationHeader(endpoint), body, nullptr, &status) !=
        cloud::kHttpOk)
        return Failed(kind, RefusalKind(status));
    Json::Value reply;
    if (body.empty() || !cloud::ParseJsonText(body, reply) || !cloud::IsSuccessfulReply(reply))
        return Failed(kind, cloud::kCloudServerError);
    const Json::Value& data = reply["data"];
    // Looking up a name in a JSON value that is neither an object nor null is an error in jsoncpp,
    // hence the isObject test. Absent data or a null result is a valid empty list; a result of
    // another type is a bad reply.
    const Json::Value& result = data.isObject() ? data["result"] : Json::Value::nullSingleton();
    if (!result.isNull() && !result.isArray())
        return Failed(kind, cloud::kCloudServerError);
    for (const Json::Value& entry : result) {
        if (entry.isNull())
            continue;
        CloudFileInfo info;
        FillRecord(info, cloud::JsonWide(entry, "id"), cloud::JsonWide(entry, "name"), cloud::JsonWide(entry, "md5"),
                   cloud::JsonWide(entry, "updateTime"), cloud::ParseDecimalPrefix(cloud::JsonString(entry, "size")));
        files.push_back(std::move(info));
    }
    return true;
}

// Works in three steps: the service issues a signed policy for the name, the file is posted to the
// storage host with that policy, and the storage's reply gives the object key. upload is filled
// only once the storage has answered with a key. The file is not yet registered with the service
// afterwards; the caller has to do that.
bool CloudFileClient::UploadObject(const CloudFileEndpoint& endpoint, const QString& localPath,
                                   const QString& cloudName, IPDF_Progress* progress, Upload& upload, QString& message,
                                   int* kind) {
    Json::Value policyRequest(Json::objectValue);
    policyRequest["fileName"] = cloud::WideToUtf8(cloudName);
    std::string policyText;
    Json::Value policy;
    long status = 0;
    // Without a status, or with a 200, this step reports kCloudServerError, where RefusalKind
    // alone would say kCloudNetwork. Other statuses keep their meaning, so a 401 still gives
    // kCloudUnauthorized.
    if (cloud::HttpPostJson(Url(endpoint, kPolicyPath), cloud::WideToUtf8(endpoint.token),
                            cloud::CompactJson(policyRequest), policyText, &status) != cloud::kHttpOk)
        return Failed(kind, status == 0 || status == 200 ? cloud::kCloudServerError : RefusalKind(status));
    if (!cloud::ParseJsonText(policyText, policy))
        return Failed(kind, cloud::kCloudServerError);
    if (!cloud::IsSuccessfulReply(policy)) {
        // The service's own reason is handed on to the caller.
        message = cloud::JsonWide(policy, "message");
        return Failed(kind, cloud::kCloudServerError);
    }
    const Json::Value& data = policy["data"];
    const std::string host = cloud::JsonString(data, "host");
    // The storage host comes from a reply: it must be one the user's configuration allows.
    if (!cloud::IsAllowedStorageUrl(host, endpoint.storageHosts))
        return Failed(kind, cloud::kCloudServerError);
    // names and values are paired by index, so a field must be added or removed at the same
    // position in both lists. The form names differ from the reply's keys: "x-oss-date", for
    // example, is filled from "ossDate".
    const std::vector<std::string> names = {"success_action_status",
                                            "x-oss-signature-version",
                                            "policy",
                                            "x-oss-signature",
                                            "x-oss-credential",
                                            "x-oss-date",
                                            "key",
                                            "bucket",
                                            "x-oss-security-token",
                                            "callback"};
    const std::vector<std::string> values = {"200",
                                             cloud::JsonString(data, "version"),
                                             cloud::JsonString(data, "policy"),
                                             cloud::JsonString(data, "signature"),
                                             cloud::JsonString(data, "credential"),
                                             cloud::JsonString(data, "ossDate"),
                                             cloud::JsonString(data, "key"),
                                             kStorageBucket,
                                             cloud::JsonString(data, "token"),
                                             cloud::JsonString(data, "callback")};
    std::string storageReply;
    if (cloud::HttpPostMultipartFile(host, cloud::WideToUtf8(localPath), names, values, storageReply, progress) !=
        cloud::kHttpOk)
        return Failed(kind, cloud::kCloudNetwork);
    Json::Value stored;
    if (storageReply.empty() || !cloud::ParseJsonText(storageReply, stored))
        return Failed(kind, cloud::kCloudServerError);
    // The key is taken from the storage's reply, not from the policy. A reply without one counts
    // as a failed upload, since there would be nothing to register.
    upload.objectKey = cloud::JsonWide(stored, "object");
    if (upload.objectKey.isEmpty())
        return Failed(kind, cloud::kCloudServerError);
    // Digest and size are read from the disk after the transfer, so they describe the stored
    // object only if the file did not change meanwhile.
    upload.md5 = FileMd5Hex(localPath);
    upload.size = QFileInfo(localPath).size();
    return true;
}

// Creates a new cloud file: the service assigns the id when the uploaded object is registered.
// info is written only on success.
bool CloudFileClient::SaveFile(const QString& localPath, const QString& cloudName, CloudFileInfo& info,
                               IPDF_Progress* progress, QString& message, int* kind) {
    message.clear();
    const CloudFileEndpoint endpoint = endpoint_();
    if (const int unusable = UnusableKind(endpoint))
        return Failed(kind, unusable);
    const QString name = cloudName.isEmpty() ? cloud::GetFileNameFromPath(localPath) : cloudName;
    Upload upload;
    if (!UploadObject(endpoint, localPath, name, progress, upload, message, kind))
        return false;
    Json::Value save(Json::objectValue);
    save["md5"] = cloud::WideToUtf8(upload.md5);
    save["name"] = cloud::WideToUtf8(name);
    save["objectKey"] = cloud::WideToUtf8(upload.objectKey);
    std::string body;
    // No status is requested from this call, so a failed exchange is reported as kCloudNetwork
    // whatever the server answered.
    if (cloud::HttpPostJsonWithAuth(Url(endpoint, kSavePath), cloud::WideToUtf8(endpoint.token),
                                    cloud::CompactJson(save), body) != cloud::kHttpOk)
        return Failed(kind, cloud::kCloudNetwork);
    Json::Value reply;
    if (!cloud::ParseJsonText(body, reply) || !cloud::IsSuccessfulReply(reply))
        return Failed(kind, cloud::kCloudServerError);
    const Json::Value& data = reply["data"];
    // Only the id and update time come from the reply; the rest is what was just uploaded.
    FillRecord(info, cloud::JsonWide(data, "id"), name, upload.md5, cloud::JsonWide(data, "updateTime"), upload.size);
    return true;
}

// Replaces the content behind an existing id. It runs the same upload as SaveFile, but the
// registration sends the id in place of a name, so the local file's name goes only into the policy
// request and the returned record.
bool CloudFileClient::UpdateFile(const QString& localPath, const QString& id, CloudFileInfo& info,
                                 IPDF_Progress* progress, QString& message, int* kind) {
    message.clear();
    const CloudFileEndpoint endpoint = endpoint_();
    if (const int unusable = UnusableKind(endpoint))
        return Failed(kind, unusable);
    const QString name = cloud::GetFileNameFromPath(localPath);
    Upload upload;
    if (!UploadObject(endpoint, localPath, name, progress, upload, message, kind))
        return false;
    Json::Value update(Json::objectValue);
    update["id"] = cloud::WideToUtf8(id);
    update["md5"] = cloud::WideToUtf8(upload.md5);
    update["objectKey"] = cloud::WideToUtf8(upload.objectKey);
    std::string body;
    if (cloud::HttpPostJsonWithAuth(Url(endpoint, kUpdatePath), cloud::WideToUtf8(endpoint.token),
                                    cloud::CompactJson(update), body) != cloud::kHttpOk)
        return Failed(kind, cloud::kCloudNetwork);
    Json::Value reply;
    if (!cloud::ParseJsonText(body, reply) || !cloud::IsSuccessfulReply(reply))
        return Failed(kind, cloud::kCloudServerError);
    // The update time is left empty because it is not read from this reply.
    FillRecord(info, id, name, upload.md5, {}, upload.size);
    return true;
}

// Needs two exchanges: the service turns the id into a link, then the link is fetched into
// localPath. Nothing is written to localPath until the link has been accepted.
bool CloudFileClient::DownloadFile(const QString& id, const QString& localPath, IPDF_Progress* progress,
                                   QString& message, int* kind) {
    message.clear();
    // A refused id ends the call before the endpoint is read or a request is sent.
    if (id.isEmpty() || !IsSafeCloudId(id))
        return Failed(kind, cloud::kCloudFailed);
    const CloudFileEndpoint endpoint = endpoint_();
    if (const int unusable = UnusableKind(endpoint))
        return Failed(kind, unusable);
    std::string text;
    if (cloud::HttpGetWithAuth(Url(endpoint, kDownloadUrlPath, id), AuthorizationHeader(endpoint), text, progress) !=
        cloud::kHttpOk)
        return Failed(kind, cloud::kCloudNetwork);
    Json::Value reply;
    if (!cloud::ParseJsonText(text, reply) || !cloud::IsSuccessfulReply(reply) || !reply["data"].isString())
        return Failed(kind, cloud::kCloudServerError);
    const std::string link = reply["data"].asString();
    // The link comes from a reply: it may lead to the service itself or an allowed storage host.
    QStringList allowed = endpoint.storageHosts;
    std::string scheme, host;
    int port = 0;
    if (cloud::UrlOrigin(Url(endpoint, ""), scheme, host, port))
        allowed << QString::fromStdString(host) + u':' + QString::number(port);
    if (!cloud::IsAllowedStorageUrl(link, allowed))
        return Failed(kind, cloud::kCloudServerError);
    // The token is not passed along, because the link may lead to a storage host.
    if (cloud::HttpDownloadToFile(link, cloud::WideToUtf8(localPath), {}, progress) != cloud::kHttpOk)
        return Failed(kind, cloud::kCloudNetwork);
    return true;
}

// The id travels in the query of a POST, and success depends on the JSON reply as well as on the
// exchange.
bool CloudFileClient::RemoveFile(const QString& id, QString& message, int* kind) {
    message.clear();
    const CloudFileEndpoint endpoint = endpoint_();
    if (const int unusable = UnusableKind(endpoint))
        return Failed(kind, unusable);
    if (!IsSafeCloudId(id))
        return Failed(kind, cloud::kCloudFailed);
    std::string text;
    if (cloud::HttpPostJsonUtf8(Url(endpoint, kRemovePath, id), cloud::WideToUtf8(endpoint.token), text) !=
        cloud::kHttpOk)
        return Failed(kind, cloud::kCloudNetwork);
    Json::Value reply;
    if (!cloud::ParseJsonText(text, reply) || !cloud::IsSuccessfulReply(reply))
        return Failed(kind, cloud::kCloudServerError);
    return true;
}

// The device is read to its end by addData, which returns false on a read error, so a partial
// digest is not returned. An empty file gives an empty string, not the MD5 of zero bytes.
QString FileMd5Hex(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() == 0)
        return {};
    QCryptographicHash hash(QCryptographicHash::Md5);
    if (!hash.addData(&file))
        return {};
    return QString::fromLatin1(hash.result().toHex());
}

// Two dots in a row are refused anywhere in the id: "a..b" fails, "a.b" passes. An empty id passes
// too, which is why DownloadFile tests for it separately.
bool IsSafeCloudId(const QString& id) {
    if (id.contains(QStringLiteral("..")))
        return false;
    for (const QChar c : id) {
        if (c == u'/' || c == u'?' || c == u'#' || c == u'\\' || c.isSpace() || c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}
