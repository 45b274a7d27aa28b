#include "ai/smart-command/SmartCommandRequest.h"

#include "cloud/IAiService.h"

SmartCommandRequest::SmartCommandRequest(IAiService* service, QString text, int pageCount, quint64 generation,
                                         Finished finished) {
    // The reply goes to the callback on the worker, so the job has no receiver.
    job_.Start(nullptr, [service, text = std::move(text), pageCount, generation,
                         finished = std::move(finished)](const BackgroundJob::Control& control) {
        SmartCommandReply reply;
        reply.generation = generation;
        cloud::AiCommandsResult result;
        int errorKind = 0;
        reply.ok = service && service->AiRunCommands(text, pageCount, result, &reply.errorText, &errorKind, &reply.body,
                                                     [&control] { return control.IsCancelled(); });
        if (!reply.ok)
            reply.body.clear();
        finished(std::move(reply));
    });
}
