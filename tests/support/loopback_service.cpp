#include "support/loopback_service.h"

#include <httplib.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <variant>

#include "support/wait_until.h"

namespace pelcaro_test {

namespace {

constexpr auto kStartPatience = std::chrono::seconds(10);

bool SameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

RecordedRequest RecordOf(const httplib::Request& request) {
    RecordedRequest r;
    r.method = request.method;
    r.path = request.path;
    r.target = request.target;
    // A query name that occurs more than once keeps its last value.
    for (const auto& [name, value] : request.params)
        r.params[name] = value;
    for (const auto& [name, value] : request.headers)
        r.headers.emplace(name, value);
    r.body = request.body;
    for (const auto& [name, file] : request.files) {
        r.formFields[name] = file.content;
        // A part named "file" counts as the upload even when it carries no file name.
        if (!file.filename.empty() || name == "file") {
            r.fileName = file.filename;
            r.fileContentType = file.content_type;
        }
    }
    return r;
}

void SendReply(const Reply& reply, httplib::Response& response) {
    if (reply.delay.count() > 0)
        std::this_thread::sleep_for(reply.delay);
    response.status = reply.status;
    for (const auto& [name, value] : reply.headers)
        response.set_header(name, value);
    // A truncateAfter of 0 already counts as a cut; a negative value means none.
    const bool paced = reply.pieceSize > 0 || reply.truncateAfter >= 0;
    if (!paced && !reply.chunked) {
        response.set_content(reply.body, reply.contentType.c_str());
        return;
    }
    // httplib calls the provider after this function has returned, so the body is shared with the
    // lambda instead of referring to reply.
    auto body = std::make_shared<std::string>(reply.body);
    const size_t piece = reply.pieceSize > 0 ? reply.pieceSize : std::max<size_t>(body->size(), 1);
    const auto pause = reply.pieceDelay;
    const long cut = reply.truncateAfter;
    auto provide = [body, piece, pause, cut](size_t offset, size_t, httplib::DataSink& sink) {
        if (offset > 0 && pause.count() > 0)
            std::this_thread::sleep_for(pause);
        // With a 10-byte body, pieces of 4 and a cut at 6, the calls send bytes 0-3, then 4-5; the
        // third finds end equal to offset and gives up, though 10 bytes were announced.
        size_t end = std::min(body->size(), offset + piece);
        if (cut >= 0 && end > static_cast<size_t>(cut))
            end = static_cast<size_t>(cut);
        if (end <= offset)
            return false;  // drops the connection short of the announced length
        return sink.write(body->data() + offset, end - offset);
    };
    // A chunked reply announces no length. The lambda keeps its own offset across calls, and
    // truncateAfter plays no part here.
    if (reply.chunked) {
        auto offset = std::make_shared<size_t>(0);
        response.set_chunked_content_provider(reply.contentType,
                                              [body, piece, pause, offset](size_t, httplib::DataSink& sink) {
                                                  if (*offset > 0 && pause.count() > 0)
                                                      std::this_thread::sleep_for(pause);
                                                  // done() sends the closing chunk, so the client sees
                                                  // a complete body; an empty body gets here on the
                                                  // first call.
                                                  if (*offset >= body->size()) {
                                                      sink.done();
                                                      return true;
                                                  }
                                                  const size_t n = std::min(piece, body->size() - *offset);
                                                  const bool ok = sink.write(body->data() + *offset, n);
                                                  *offset += n;
                                                  return ok;
                                              });
        return;
    }
    response.set_content_provider(body->size(), reply.contentType, provide);
}

}  // namespace

struct LoopbackService::Route {
    std::variant<Handler, EventStream> action;
};

// Gives the first match, ignoring case. An absent header and an empty one both give an empty
// string; HasHeader tells them apart.
std::string RecordedRequest::Header(const std::string& name) const {
    for (const auto& [key, value] : headers)
        if (SameName(key, name))
            return value;
    return {};
}

bool RecordedRequest::HasHeader(const std::string& name) const {
    return std::any_of(headers.begin(), headers.end(), [&](const auto& h) { return SameName(h.first, name); });
}

LoopbackService::LoopbackService() : server_(std::make_unique<httplib::Server>()) {
    auto dispatch = [this](const httplib::Request& request, httplib::Response& response) {
        RecordedRequest recorded = RecordOf(request);
        std::shared_ptr<Route> route;
        {
            // The lock covers only the record and the lookup. Held during the handler, it would
            // deadlock one that calls Handle(), as the mutex is not recursive, and a delayed reply
            // would block the other requests.
            std::lock_guard lock(mutex_);
            // Recorded before the route is known, so requests answered with 404 appear in
            // Requests() too.
            requests_.push_back(recorded);
            auto it = routes_.find(request.method + " " + request.path);
            if (it != routes_.end())
                route = it->second;
        }
        if (!route) {
            response.status = 404;
            response.set_content("Not Found", "text/plain");
            return;
        }
        if (const auto* handler = std::get_if<Handler>(&route->action)) {
            SendReply((*handler)(recorded), response);
            return;
        }
        // Each request gets its own copy of the stream and its own index, so every client starts
        // at the first event.
        const auto stream = std::make_shared<EventStream>(std::get<EventStream>(route->action));
        auto index = std::make_shared<size_t>(0);
        response.set_chunked_content_provider("text/event-stream", [stream, index](size_t, httplib::DataSink& sink) {
            if (*index >= stream->events.size()) {
                // Returning false breaks the connection off without the closing chunk, while
                // done() below ends the stream properly.
                if (stream->closeWithoutEnd)
                    return false;
                sink.done();
                return true;
            }
            // The gap comes before every event, the first included.
            if (stream->gap.count() > 0)
                std::this_thread::sleep_for(stream->gap);
            const std::string& event = stream->events[(*index)++];
            return sink.write(event.data(), event.size());
        });
    };
    for (const char* verb : {"GET", "POST", "PUT", "DELETE", "PATCH"}) {
        const std::string method = verb;
        auto handler = [dispatch](const httplib::Request& q, httplib::Response& r) { dispatch(q, r); };
        if (method == "GET")
            server_->Get(".*", handler);
        else if (method == "POST")
            server_->Post(".*", handler);
        else if (method == "PUT")
            server_->Put(".*", handler);
        else if (method == "DELETE")
            server_->Delete(".*", handler);
        else
            server_->Patch(".*", handler);
    }
    // Binding here, before the thread starts, means the port is known to BaseUrl() and a failure
    // can be thrown to the caller.
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0)
        throw std::runtime_error("the loopback service could not bind a port");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // A constructor that throws gets no destructor call, so the thread is stopped and joined here;
    // destroying a joinable std::thread would end the process.
    if (!WaitUntil([this] { return server_->is_running(); }, kStartPatience)) {
        server_->stop();
        thread_.join();
        throw std::runtime_error("the loopback service did not start listening on its port");
    }
}

LoopbackService::~LoopbackService() {
    // stop() makes listen_after_bind return; without it the join would wait forever.
    server_->stop();
    if (thread_.joinable())
        thread_.join();
}

std::string LoopbackService::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

void LoopbackService::Set(const std::string& method, const std::string& path, Reply reply) {
    Handle(method, path, [reply](const RecordedRequest&) { return reply; });
}

void LoopbackService::Handle(const std::string& method, const std::string& path, Handler handler) {
    std::lock_guard lock(mutex_);
    routes_[method + " " + path] = std::make_shared<Route>(Route{std::move(handler)});
}

void LoopbackService::Events(const std::string& method, const std::string& path, EventStream stream) {
    std::lock_guard lock(mutex_);
    routes_[method + " " + path] = std::make_shared<Route>(Route{std::move(stream)});
}

std::vector<RecordedRequest> LoopbackService::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::vector<RecordedRequest> LoopbackService::RequestsTo(const std::string& path) const {
    std::lock_guard lock(mutex_);
    std::vector<RecordedRequest> out;
    // Compares the path without its query string, which only target keeps.
    std::copy_if(requests_.begin(), requests_.end(), std::back_inserter(out),
                 [&](const RecordedRequest& r) { return r.path == path; });
    return out;
}

// Searches the body, the target with its query, and the header values; header names and formFields
// are not looked at.
bool LoopbackService::AnyRequestHolds(const std::string& text) const {
    std::lock_guard lock(mutex_);
    for (const auto& r : requests_) {
        if (r.body.find(text) != std::string::npos || r.target.find(text) != std::string::npos)
            return true;
        for (const auto& [name, value] : r.headers)
            if (value.find(text) != std::string::npos)
                return true;
    }
    return false;
}

void LoopbackService::ClearRequests() {
    std::lock_guard lock(mutex_);
    requests_.clear();
}

int LoopbackService::ConnectionsClosedByService() const {
    // The kernel's table gives addresses and ports in hex, the state as a code.
    constexpr char kCloseWait[] = "08";
    char service[16];
    std::snprintf(service, sizeof service, "0100007F:%04X", static_cast<unsigned>(port_));
    std::ifstream table("/proc/net/tcp");
    std::string line;
    std::getline(table, line);  // the column names
    int count = 0;
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, local, remote, state;
        fields >> slot >> local >> remote >> state;
        // Matching the remote column picks the clients' ends of the connections. CLOSE_WAIT there
        // means the service has closed its side and the client has not yet closed its own.
        count += remote == service && state == kCloseWait;
    }
    return count;
}

}  // namespace pelcaro_test
