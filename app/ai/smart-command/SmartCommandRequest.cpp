#include "ai/smart-command/SmartCommandRequest.h"

#include "cloud/IAiService.h"

SmartCommandRequest::SmartCommandRequest(IAiService* service, QString text, int pageCount, quint64 generation,
                                         Finished finished) {
    worker_ = std::thread([service, text = std::move(text), pageCount, generation, finished = std::move(finished)] {
        SmartCommandReply reply;
        reply.generation = generation;
        cloud::AiCommandsResult result;
        int errorKind = 0;
        reply.ok = service && service->AiRunCommands(text, pageCount, result, &reply.errorText, &errorKind, &reply.body);
        if (!reply.ok)
            reply.body.clear();
        finished(std::move(reply));
    });
}

SmartCommandRequest::~SmartCommandRequest() {
    if (worker_.joinable())
        worker_.join();
}
