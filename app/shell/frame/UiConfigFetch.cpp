/*
 * Runs the blocking fetch on a thread of its own and queues the result to the job's thread, where
 * the job joins the worker, delivers the text if there is any, and deletes itself.
 */
#include "shell/frame/UiConfigFetch.h"

#include <QPointer>

void UiConfigFetch::Start(QObject* receiver, const cloud::RequestContext& context, Delivery deliver) {
    if (!receiver)
        return;
    auto* job = new UiConfigFetch(receiver, std::move(deliver));
    const QPointer<UiConfigFetch> self(job);
    job->worker_ = std::thread([job, self, context] {
        std::string text;
        const bool fetched =
            cloud::ApiClient::FetchResource(context, cloud::ApiClient::kUiConfig, {}, text, nullptr, nullptr);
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

UiConfigFetch::~UiConfigFetch() {
    // The worker uses the job's pointer, so the job must outlast it; destroying a joinable
    // std::thread would also end the program.
    if (worker_.joinable())
        worker_.join();
}
