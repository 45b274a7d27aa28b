// Fetches one of the web service's client resources (the UI configuration, the plugin
// revocation list...) on a worker thread and hands the text to the receiver on the
// user-interface thread. The job is a child of the receiver; destroyed, it aborts the fetch
// and joins its thread, so a receiver that closes meanwhile is never reached and does not
// wait on the service. A failed fetch delivers nothing.
#pragma once

#include <QObject>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "cloud/ApiClient.h"

class ResourceFetch : public QObject {
public:
    using Delivery = std::function<void(const std::string& text)>;

    // resource: one of ApiClient::Resource.
    static void Start(QObject* receiver, const cloud::RequestContext& context, int resource, Delivery deliver);
    ~ResourceFetch() override;

private:
    ResourceFetch(QObject* receiver, Delivery deliver) : QObject(receiver), deliver_(std::move(deliver)) {}

    Delivery deliver_;
    std::atomic<bool> abandoned_{false};
    std::thread worker_;
};
