// What the AI, workspace-session and translation requests share: the context they run in
// (base URL, token, the last refused reply), the credential check, the rule that builds a
// request URL, the reply reader, and the error outputs every request writes.
#pragma once

#include <json/value.h>

#include <QString>

#include <functional>
#include <string>

class IPDF_Progress;

namespace cloud {

class HttpRequest;
struct MultipartForm;

// One request works on its own copy: callers that share a context between threads take a
// snapshot under their own lock (AiService does).
struct AiServiceContext {
    QString baseUrl;  // the service's "<base>/api/v1"
    QString token;
    QString lastErrorCode;     // "error" of the last refused reply
    QString lastErrorMessage;  // its "message"
    // Asked while a JSON exchange waits on the network; true aborts it at once (kind 13).
    std::function<bool()> abortRequested;
};

// The base URL and token the API client holds now; the context is left as it was when the
// program holds none.
void FetchApiCredentials(AiServiceContext& context);

// The error text and kind outputs of a request, either of which the caller may leave null.
class ErrorOutputs {
public:
    using TextOfKind = QString (*)(int kind, const QString& serverMessage);
    ErrorOutputs(QString* text, int* kind, TextOfKind textOfKind);
    ErrorOutputs(const ErrorOutputs&) = delete;
    ErrorOutputs& operator=(const ErrorOutputs&) = delete;

    void Reset() { Set(0, {}); }
    void Set(int kind, const QString& text);
    // The kind with its own text.
    void SetKind(int kind) { Set(kind, textOfKind_(kind, {})); }
    // Keeps the kind a failed step stored and gives it its own text; a cancellation keeps
    // its empty text.
    void UseTextOfStoredKind();
    int Kind() const { return *kind_; }
    const QString& Text() const { return *text_; }
    QString TextOf(int kind, const QString& serverMessage = {}) const { return textOfKind_(kind, serverMessage); }
    QString* TextOut() { return text_; }
    int* KindOut() { return kind_; }

private:
    QString ownText_;
    int ownKind_ = 0;
    QString* text_;
    int* kind_;
    TextOfKind textOfKind_;
};

// Kind 1 for an empty base URL, kind 4 for an empty token; true when both are there.
bool RequireServiceCredentials(const AiServiceContext& context, QString* message, int* kind);

// The first steps of every request: the error outputs emptied, then the credentials checked.
bool StartRequest(const AiServiceContext& context, ErrorOutputs& errors);
// StartRequest, then a required input: an empty one is kind 7, before any network work.
bool StartRequestWithInput(const AiServiceContext& context, const QString& input, ErrorOutputs& errors);
// StartRequest, then an id that names something on the service (IsServiceId; kind 1
// otherwise, before any network work).
bool StartIdRequest(const AiServiceContext& context, const QString& id, ErrorOutputs& errors);

// A session or job id the service handed out: 1 to 128 of A-Z, a-z, 0-9, "_" and "-". Any
// other text never reaches a URL.
bool IsServiceId(const QString& id);

// Reads the status and the JSON body; true when the status is the expected one (the reply is
// then the parsed body, null when it is not JSON). Otherwise the context's last error, the
// kind and the text (the server's message, else the kind's text) are stored.
bool ReadJsonReply(AiServiceContext& context, HttpRequest& request, int expectedStatus, Json::Value& reply,
                   ErrorOutputs& errors);

// Opens the request (verb, time-out, the context's token), sends the JSON body, or for a
// request without one "Accept: application/json", and reads the JSON reply.
bool ExchangeJson(AiServiceContext& context, const QString& verb, const QString& url, int timeoutMs,
                  const std::string* body, int expectedStatus, Json::Value& reply, ErrorOutputs& errors);

// POSTs the form with the file (MultipartUpload.h) and reads the JSON reply. A refusal with
// "invalid_request" reads as an upload the server could not take (kind 10); a cancelled
// upload gives kind 13 with an empty text.
bool ExchangeMultipart(AiServiceContext& context, const QString& url, int timeoutMs, const MultipartForm& form,
                       const QString& filePath, IPDF_Progress* progress, int expectedStatus, Json::Value& reply,
                       ErrorOutputs& errors);

// Opens a GET with the token and the Accept value, sends it and reads the status; the
// progress object, when given, aborts the exchange once it answers IsCancelled (kind 13).
bool GetStatus(HttpRequest& request, const QString& token, const QString& url, int timeoutMs, const QString& accept,
               IPDF_Progress* progress, int& status, ErrorOutputs& errors);

// Stores the error of a refused request from its status and body.
using RefusalMapper = void (*)(int status, const std::string& body, ErrorOutputs& errors);
// The AI service's refusal: MapCloudErrorKind, the service's message or the kind's text.
void MapAiRefusal(int status, const std::string& body, ErrorOutputs& errors);

// GETs the URL with "Accept: */*" and streams a 200 body into the file (nothing is left there
// unless it arrives whole); any other status is a refusal the mapper words.
bool DownloadToFile(const QString& token, const QString& url, int timeoutMs, const QString& outputPath,
                    IPDF_Progress* progress, RefusalMapper refusal, ErrorOutputs& errors);

}  // namespace cloud
