// The web service's conversion jobs, played on a loopback service: the upload that starts a
// job, the polls that walk it through its states, and the download of its result. What a
// job does (how long the upload takes, how many polls it runs, how it ends, what it serves)
// follows the script in force when it was uploaded.
#pragma once

#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "support/loopback_service.h"

namespace pelcaro_test {

class FakeConversion {
public:
    struct Script {
        int runningPolls = 2;               // polls that answer "processing" first
        int failedPolls = 0;                // then polls answered 500
        std::string outcome = "completed";  // or "failed", "cancelled"
        std::string error;                  // a failed job's reason
        std::string resultName = "result.docx";
        std::string resultBytes = "converted";
        std::chrono::milliseconds uploadDelay{0};  // before the upload is answered
        int uploadStatus = 202;
    };
    struct Upload {
        std::string jobId;
        std::string tool;
        std::string password;
        std::string fileName;
        std::string bytes;
    };

    // Requests without "Authorization: Bearer <token>" are refused with 401.
    FakeConversion(LoopbackService& service, std::string token);
    void SetScript(Script script);
    std::vector<Upload> Uploads() const;

private:
    Reply Poll(const std::string& jobId);

    LoopbackService& service_;
    std::string token_;
    mutable std::mutex mutex_;
    Script script_;
    std::vector<Upload> uploads_;
    std::map<std::string, std::pair<Script, int>> jobs_;  // script and polls so far
    int nextJob_ = 1;
};

}  // namespace pelcaro_test
