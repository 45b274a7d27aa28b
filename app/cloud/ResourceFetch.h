// Fetches one of the web service's client resources (the UI configuration, the plugin
// revocation list...) as a background job held by the receiver, and hands the text to the
// receiver on the user-interface thread. A receiver that closes meanwhile aborts the fetch and
// waits only for its thread to end; it is never reached and does not wait on the service. A
// failed fetch delivers nothing.
#pragma once

#include <QObject>

#include <functional>
#include <string>

#include "cloud/ApiClient.h"

class ResourceFetch {
public:
    using Delivery = std::function<void(const std::string& text)>;

    // The name of the fetch's thread, as the system lists it.
    static constexpr char kThreadName[] = "resource-fetch";

    // resource: one of ApiClient::Resource.
    static void Start(QObject* receiver, const cloud::RequestContext& context, int resource, Delivery deliver);
};
