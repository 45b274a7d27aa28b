// One Smart Command request as a background job: the typed text and the document's page count
// go to the AI service's "/ai/commands"; the reply's body (or the error) comes back to a
// callback on the receiver's thread. The destructor ends a request still waiting on the
// service at once, drops its reply and waits for the worker.
#pragma once

#include <QString>

#include <functional>
#include <string>

#include "base/jobs/BackgroundJob.h"

class IAiService;
class QObject;

struct SmartCommandReply {
    bool ok = false;
    QString errorText;
    std::string body;
};

class SmartCommandRequest {
public:
    using Finished = std::function<void(SmartCommandReply reply)>;

    // The name of the request's thread, as the system lists it.
    static constexpr char kThreadName[] = "smart-command";

    SmartCommandRequest(IAiService* service, QString text, int pageCount, Finished finished, QObject* receiver);
    SmartCommandRequest(const SmartCommandRequest&) = delete;
    SmartCommandRequest& operator=(const SmartCommandRequest&) = delete;

private:
    BackgroundJob job_{kThreadName};
};
