/*
 * Runs one resource fetch in a HeldJob and posts the text back through the job's control, so the
 * delivery does not run on the fetching thread.
 */
#include "cloud/ResourceFetch.h"

#include "base/jobs/HeldJob.h"
#include "cloud/HttpRequest.h"

void ResourceFetch::Start(QObject* receiver, const cloud::RequestContext& context, int resource, Delivery deliver) {
    if (!receiver)
        return;
    HeldJob::Start(receiver, kThreadName,
                   [context, resource, deliver = std::move(deliver)](const BackgroundJob::Control& control) {
                       // Must be in place before the fetch, so that a cancelled job can interrupt
                       // a blocked request.
                       const cloud::ThreadAbortScope abortWhenAbandoned([&control] { return control.IsCancelled(); });
                       std::string text;
                       // An empty text counts as a failed fetch.
                       if (cloud::ApiClient::FetchResource(context, resource, {}, text, nullptr, nullptr) &&
                           !text.empty() && deliver)
                           control.Post([deliver, text] { deliver(text); });
                   });
}
