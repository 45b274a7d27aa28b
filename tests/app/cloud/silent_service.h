// A loopback server that accepts every connection and never answers: the service that went
// silent. The connections stay open until the object goes.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace pelcaro_test {

class SilentService {
public:
    SilentService();
    ~SilentService();
    SilentService(const SilentService&) = delete;
    SilentService& operator=(const SilentService&) = delete;

    // "http://127.0.0.1:<port>"
    std::string BaseUrl() const;
    // How many connections it took so far.
    int Accepted() const { return accepted_; }
    // Closes every connection it took, as a server that finally gives up.
    void HangUp();

private:
    void Serve();

    int listener_ = -1;
    int port_ = 0;
    std::atomic<int> accepted_{0};
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    std::vector<int> connections_;
    std::thread thread_;
};

}  // namespace pelcaro_test
