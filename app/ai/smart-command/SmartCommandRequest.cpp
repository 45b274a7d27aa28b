#include "ai/smart-command/SmartCommandRequest.h"

#include "cloud/IAiService.h"

SmartCommandRequest::SmartCommandRequest(IAiService* service, QString text, int pageCount, quint64 generation,
                                         Finished finished) {
    worker_ = std::thread([service, text = std::move(text), pageCount, generation, finished = std::move(finished),
                           abandoned = &abandoned_] {
        SmartCommandReply reply;
        reply.generation = generation;
        cloud::AiCommandsResult result;
        int errorKind = 0;
        reply.ok = service && service->AiRunCommands(text, pageCount, result, &reply.errorText, &errorKind, &reply.body,
                                                       [abandoned] { return abandoned->load(); });
        if (!reply.ok)
            reply.body.clear();
        finished(std::move(reply));
    });
}

SmartCommandRequest::~SmartCommandRequest() {
    abandoned_.store(true);
    if (worker_.joinable())
        worker_.join();
}
