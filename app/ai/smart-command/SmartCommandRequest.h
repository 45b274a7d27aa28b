// One Smart Command request on a worker thread: the typed text and the document's page count
// go to the AI service's "/ai/commands"; the reply's body (or the error) comes back to a
// callback on the worker, marked with the request's generation so that a late reply of an
// older request is told apart. The destructor ends a request still waiting on the service at
// once (the reply then says nothing) and joins the worker.
#pragma once

#include <QString>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

class IAiService;

struct SmartCommandReply {
    quint64 generation = 0;
    bool ok = false;
    QString errorText;
    std::string body;
};

class SmartCommandRequest {
public:
    using Finished = std::function<void(SmartCommandReply reply)>;

    SmartCommandRequest(IAiService* service, QString text, int pageCount, quint64 generation, Finished finished);
    ~SmartCommandRequest();
    SmartCommandRequest(const SmartCommandRequest&) = delete;
    SmartCommandRequest& operator=(const SmartCommandRequest&) = delete;

private:
    // Read by the worker while it waits; the worker is joined before it goes.
    std::atomic<bool> abandoned_{false};
    std::thread worker_;
};
