// A real HTTP server on 127.0.0.1 for tests of the program's web traffic: it listens on a
// free port, answers scripted replies (any status, error bodies, slow, truncated or chunked
// replies, server-sent events) and records every request with its headers.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace pelcaro_test {

struct RecordedRequest {
    std::string method;
    std::string path;                                 // without the query
    std::string target;                               // path and query as sent
    std::map<std::string, std::string> params;        // decoded query values
    std::multimap<std::string, std::string> headers;  // names as sent
    std::string body;
    // A multipart body's parts: field name to value; the file part under "file".
    std::map<std::string, std::string> formFields;
    std::string fileName;  // the file part's file name, as sent
    std::string fileContentType;

    // The first header of that name (any letter case); empty when none.
    std::string Header(const std::string& name) const;
    bool HasHeader(const std::string& name) const;
};

struct Reply {
    Reply() = default;
    Reply(int status, std::string contentType, std::string body,
          std::vector<std::pair<std::string, std::string>> headers = {})
        : status(status), contentType(std::move(contentType)), body(std::move(body)), headers(std::move(headers)) {}

    int status = 200;
    std::string contentType = "application/json";
    std::string body;
    // Extra response headers.
    std::vector<std::pair<std::string, std::string>> headers;
    // Waits this long before the reply starts.
    std::chrono::milliseconds delay{0};
    // Sent in pieces of this many bytes with pieceDelay between them (0: one piece).
    size_t pieceSize = 0;
    std::chrono::milliseconds pieceDelay{0};
    // Announces the whole length but closes the connection after this many body bytes.
    long truncateAfter = -1;
    // Chunked transfer encoding, no Content-Length.
    bool chunked = false;
};

// A server-sent event stream: each event is written as one chunk after the gap.
struct EventStream {
    std::vector<std::string> events;  // each "data: ...\n\n" or any raw text
    std::chrono::milliseconds gap{0};
    bool closeWithoutEnd = false;  // drops the connection after the last event
};

class LoopbackService {
public:
    using Handler = std::function<Reply(const RecordedRequest&)>;

    LoopbackService();
    ~LoopbackService();
    LoopbackService(const LoopbackService&) = delete;
    LoopbackService& operator=(const LoopbackService&) = delete;

    int Port() const { return port_; }
    // "http://127.0.0.1:<port>"
    std::string BaseUrl() const;

    // The reply to every request of that verb and path (query ignored); a later call replaces it.
    void Set(const std::string& method, const std::string& path, Reply reply);
    void Handle(const std::string& method, const std::string& path, Handler handler);
    void Events(const std::string& method, const std::string& path, EventStream stream);

    std::vector<RecordedRequest> Requests() const;
    // The recorded requests to that path.
    std::vector<RecordedRequest> RequestsTo(const std::string& path) const;
    // True when any recorded request carried text in any header value or in its body.
    bool AnyRequestHolds(const std::string& text) const;
    void ClearRequests();
    // How many connections this service closed that the client's end still holds (TCP
    // CLOSE_WAIT in /proc/net/tcp): what the service sent before closing has arrived there
    // and waits to be read, with the close behind it.
    int ConnectionsClosedByService() const;

private:
    struct Route;

    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::map<std::string, std::shared_ptr<Route>> routes_;  // "GET /path"
    std::vector<RecordedRequest> requests_;
};

}  // namespace pelcaro_test
