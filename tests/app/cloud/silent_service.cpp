/*
 * Takes loopback connections on a background thread and holds them open without reading or writing
 * a byte. The constructor is listening before that thread starts, so a client can connect as soon
 * as the object exists. The thread adds each connection to a list under a mutex, which HangUp
 * takes as well to close and empty that list.
 */
#include "silent_service.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace pelcaro_test {

namespace {

// Bounds how long the destructor waits: the loop looks at stopping_ again after at most about 50
// ms without a connection.
constexpr int kPollMs = 50;

}  // namespace

SilentService::SilentService() {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The port stays zero, so the system picks a free one, and getsockname reads back which.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 16) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("cannot listen on loopback");
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
}

SilentService::~SilentService() {
    stopping_ = true;
    // Joined before anything is closed, because the thread still uses the listener and the list.
    thread_.join();
    ::close(listener_);
    for (const int connection : connections_)
        ::close(connection);
}

void SilentService::HangUp() {
    std::lock_guard lock(mutex_);
    for (const int connection : connections_)
        ::close(connection);
    // Emptied so that the destructor does not close the same descriptors again.
    connections_.clear();
}

std::string SilentService::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

void SilentService::Serve() {
    while (!stopping_) {
        pollfd waiting{listener_, POLLIN, 0};
        if (::poll(&waiting, 1, kPollMs) <= 0)
            continue;
        const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            continue;
        std::lock_guard lock(mutex_);
        connections_.push_back(connection);
        ++accepted_;
    }
}

}  // namespace pelcaro_test
