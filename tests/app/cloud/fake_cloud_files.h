// The cloud file service and its object storage, played on loopback services: the file
// list, download links, removal, upload policies, the storage's multipart upload, and save
// and update of file records. Files live in memory.
#pragma once

#include <chrono>
#include <map>
#include <mutex>
#include <string>

#include "support/loopback_service.h"

namespace pelcaro_test {

class FakeCloudFiles {
public:
    struct File {
        std::string name;
        std::string bytes;
        std::string md5;
        std::string updateTime;
    };

    // Serves the cloud file paths on service, the storage upload ("/upload") and the file
    // bytes ("/objects/<id>", as the file holds them now) on storage. Only requests carrying
    // "Authorization: <token>" reach the file paths.
    FakeCloudFiles(LoopbackService& service, LoopbackService& storage, std::string token);

    // Signing in with this e-mail address and password ("POST /api/v1/auth/session") hands
    // out the token; anything else is refused with 401.
    void SetAccount(std::string email, std::string password);

    std::string AddFile(const std::string& name, const std::string& bytes);
    std::map<std::string, File> Files() const;
    std::string StorageUploadUrl() const;
    // The storage host the policy names; by default StorageUploadUrl().
    void SetPolicyHost(std::string url);
    // The storage answers an upload this long after it arrived.
    void SetUploadDelay(std::chrono::milliseconds delay);

private:
    // Serves the bytes the file with that id holds at the time of each download.
    void ServeObject(const std::string& id);

    LoopbackService& service_;
    LoopbackService& storage_;
    std::string token_;
    std::string policyHost_;
    std::string email_;
    std::string password_;
    std::chrono::milliseconds uploadDelay_{0};
    mutable std::mutex mutex_;
    std::map<std::string, File> files_;           // by id
    std::map<std::string, std::string> objects_;  // by object key
    int nextId_ = 1;
};

}  // namespace pelcaro_test
