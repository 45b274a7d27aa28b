// The plain transport of the cloud file client: blocking requests that each open, send,
// read and close one exchange. 1 means an HTTP 200 reply was received and handled; every
// other result is a failure.
//
// Header lines are passed as lines ("Name: value"); a line holding CR or LF is refused.
// Nothing here ever sends a form field as a header.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class IPDF_Progress;

namespace cloud {

constexpr size_t kJsonReplyCap = 2u * 1024 * 1024;
constexpr size_t kSaveReplyCap = 4u * 1024 * 1024;
constexpr size_t kTransferChunk = 65536;
constexpr char kMultipartBoundary[] = "----VktEdt_OCRPOST";

enum HttpGetResult : int {
    kHttpOk = 1,
    kHttpFailed = 0,
    kHttpBadUrl = -1,
};

// GET; the reply body (at most 2 MiB) when it is "application/json". status, when given,
// receives the HTTP status (0 when none came).
int HttpGetJson(const std::string& url, const std::vector<std::string>& headers, std::string& body,
                IPDF_Progress* progress, long* status = nullptr);
// GET; appends a JSON reply's bytes up to the first zero byte, at most Content-Length bytes
// (4096 without one).
int HttpGetWithAuth(const std::string& url, const std::vector<std::string>& headers, std::string& text,
                    IPDF_Progress* progress);
// POST of a JSON body with "Authorization: <token>" when the token is not empty; the JSON
// reply (at most 4 MiB).
int HttpPostJsonWithAuth(const std::string& url, const std::string& token, const std::string& json, std::string& body);
// The same, replacing text with the whole reply whatever its type; status as for HttpGetJson.
int HttpPostJson(const std::string& url, const std::string& token, const std::string& json, std::string& text,
                 long* status = nullptr);
// POST of "{}".
int HttpPostJsonUtf8(const std::string& url, const std::string& token, std::string& text);

// A multipart/form-data POST of the fields (only when both lists have the same, non-zero
// length) and the file as the part "file". Field and file names are escaped as RFC 7578
// asks. The reply is appended for a JSON 200 reply and for any other status.
int HttpPostMultipartFile(const std::string& url, const std::string& localPath, const std::vector<std::string>& names,
                          const std::vector<std::string>& values, std::string& text, IPDF_Progress* progress);

// GET into a temporary file beside the destination, renamed over it only when the whole
// body arrived with status 200. A failed or cancelled download leaves the folder as it was.
int HttpDownloadToFile(const std::string& url, const std::string& destination, const std::vector<std::string>& headers,
                       IPDF_Progress* progress);

// A form-data name or file name with '"', CR and LF percent-encoded (RFC 7578, 4.2).
std::string EscapeFormName(const std::string& name);

}  // namespace cloud
