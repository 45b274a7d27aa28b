// Fetches the web service's UI configuration on a worker thread and hands the text to the
// receiver on the user-interface thread. The job is a child of the receiver and joins its
// thread when destroyed, so a receiver that closes meanwhile is never reached. A failed
// fetch delivers nothing.
#pragma once

#include <QObject>

#include <functional>
#include <string>
#include <thread>

#include "cloud/ApiClient.h"

class UiConfigFetch : public QObject {
public:
    using Delivery = std::function<void(const std::string& text)>;

    static void Start(QObject* receiver, const cloud::RequestContext& context, Delivery deliver);
    ~UiConfigFetch() override;

private:
    UiConfigFetch(QObject* receiver, Delivery deliver) : QObject(receiver), deliver_(std::move(deliver)) {}

    Delivery deliver_;
    std::thread worker_;
};
