// One Smart Command request as a background job: the typed text and the document's page count
// go to the AI service's "/ai/commands"; the reply's body (or the error) comes back to a
// callback on the worker, marked with the request's generation so that a late reply of an
// older request is told apart. The destructor ends a request still waiting on the service at
// once (the reply then says nothing) and waits for the worker.
#pragma once

#include <QString>

#include <functional>
#include <string>

#include "base/jobs/BackgroundJob.h"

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

    // The name of the request's thread, as the system lists it.
    static constexpr char kThreadName[] = "smart-command";

    SmartCommandRequest(IAiService* service, QString text, int pageCount, quint64 generation, Finished finished);
    SmartCommandRequest(const SmartCommandRequest&) = delete;
    SmartCommandRequest& operator=(const SmartCommandRequest&) = delete;

private:
    BackgroundJob job_{kThreadName};
};
