#include "cloud/ResourceFetch.h"

#include <QPointer>

#include "cloud/HttpRequest.h"

void ResourceFetch::Start(QObject* receiver, const cloud::RequestContext& context, int resource, Delivery deliver) {
    if (!receiver)
        return;
    auto* job = new ResourceFetch(receiver, std::move(deliver));
    const QPointer<ResourceFetch> self(job);
    job->worker_ = std::thread([job, self, context, resource] {
        const cloud::ThreadAbortScope abortWhenAbandoned([job] { return job->abandoned_.load(); });
        std::string text;
        const bool fetched = cloud::ApiClient::FetchResource(context, resource, {}, text, nullptr, nullptr);
        QMetaObject::invokeMethod(
            job,
            [self, fetched, text] {
                if (!self)
                    return;
                self->worker_.join();
                if (fetched && !text.empty() && self->deliver_)
                    self->deliver_(text);
                self->deleteLater();
            },
            Qt::QueuedConnection);
    });
}

ResourceFetch::~ResourceFetch() {
    abandoned_ = true;
    if (worker_.joinable())
        worker_.join();
}
