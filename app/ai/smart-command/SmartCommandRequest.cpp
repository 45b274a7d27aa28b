/*
 * Makes one service call on the job's worker and posts one reply to the receiver's thread; a null
 * service gives a reply with ok false and no error text.
 */
#include "ai/smart-command/SmartCommandRequest.h"

#include "cloud/IAiService.h"

SmartCommandRequest::SmartCommandRequest(IAiService* service, QString text, int pageCount, Finished finished,
                                         QObject* receiver) {
    job_.Start(receiver, [service, text = std::move(text), pageCount,
                          finished = std::move(finished)](const BackgroundJob::Control& control) {
        SmartCommandReply reply;
        cloud::AiCommandsResult result;
        int errorKind = 0;
        reply.ok = service && service->AiRunCommands(text, pageCount, result, &reply.errorText, &errorKind, &reply.body,
                                                     [&control] { return control.IsCancelled(); });
        // Whatever a failed call wrote is dropped, so a body comes with ok alone.
        if (!reply.ok)
            reply.body.clear();
        control.Post([finished, reply = std::move(reply)]() mutable { finished(std::move(reply)); });
    });
}
