/*
 * Plays conversion jobs by installing routes on a LoopbackService. The upload route checks the
 * token, files the job with a copy of the current script and, on success, adds two routes for that
 * job: its polls and its result. Poll picks its answer from the number of calls so far. The
 * handlers capture this and stay in the service, so the fake has to outlive the requests to them.
 */
#include "support/fake_conversion.h"

#include <thread>

namespace pelcaro_test {

namespace {

constexpr char kUpload[] = "/api/v1/convert/file";
constexpr char kJobs[] = "/api/v1/convert/file/jobs/";
constexpr char kResults[] = "/api/v1/convert/file/";

Reply JsonReply(int status, const std::string& body) { return Reply{status, "application/json", body}; }

std::string FormValue(const RecordedRequest& request, const std::string& name) {
    const auto it = request.formFields.find(name);
    return it == request.formFields.end() ? std::string() : it->second;
}

}  // namespace

FakeConversion::FakeConversion(LoopbackService& service, std::string token)
    : service_(service), token_("Bearer " + std::move(token)) {
    service_.Handle("POST", kUpload, [this](const RecordedRequest& request) {
        if (request.Header("Authorization") != token_)
            return JsonReply(401, R"({"error":"unauthorized"})");
        Script script;
        std::string jobId;
        {
            // The lock ends before the delay, so a slow upload does not hold up polls or
            // SetScript.
            std::lock_guard lock(mutex_);
            script = script_;
            jobId = "job_" + std::to_string(nextJob_++);
            uploads_.push_back({jobId, FormValue(request, "tool"), FormValue(request, "password"), request.fileName,
                                FormValue(request, "file")});
            // Filed before the status is looked at, so a refused upload also shows in Uploads()
            // and uses up a job number.
            jobs_[jobId] = {script, 0};
        }
        std::this_thread::sleep_for(script.uploadDelay);
        if (script.uploadStatus != 202)
            return JsonReply(script.uploadStatus, R"({"error":"refused"})");
        // Both routes exist before the answer names the job, so a prompt first poll cannot meet a
        // 404.
        service_.Handle("GET", kJobs + jobId, [this, jobId](const RecordedRequest& poll) {
            if (poll.Header("Authorization") != token_)
                return JsonReply(401, R"({"error":"unauthorized"})");
            return Poll(jobId);
        });
        service_.Handle("GET", kResults + jobId + "/" + script.resultName, [this, script](const RecordedRequest& get) {
            if (get.Header("Authorization") != token_)
                return JsonReply(401, R"({"error":"unauthorized"})");
            return Reply{200, "application/octet-stream", script.resultBytes};
        });
        return JsonReply(202, "{\"job_id\":\"" + jobId + "\"}");
    });
}

void FakeConversion::SetScript(Script script) {
    std::lock_guard lock(mutex_);
    script_ = std::move(script);
}

std::vector<FakeConversion::Upload> FakeConversion::Uploads() const {
    std::lock_guard lock(mutex_);
    return uploads_;
}

Reply FakeConversion::Poll(const std::string& jobId) {
    std::lock_guard lock(mutex_);
    auto& [script, polls] = jobs_[jobId];
    const int poll = polls++;
    // With runningPolls 2, polls 0 and 1 report 1*100/3 = 33 and 2*100/3 = 66; dividing by one
    // more than the polls leaves 100 for completion.
    if (poll < script.runningPolls)
        return JsonReply(200, "{\"status\":\"processing\",\"progress\":" +
                                  std::to_string((poll + 1) * 100 / (script.runningPolls + 1)) + "}");
    if (poll < script.runningPolls + script.failedPolls)
        return JsonReply(500, R"({"error":"busy"})");
    if (script.outcome == "completed")
        return JsonReply(
            200, "{\"status\":\"completed\",\"progress\":100,\"files\":[{\"name\":\"" + script.resultName + "\"}]}");
    return JsonReply(200, "{\"status\":\"" + script.outcome + "\",\"error\":\"" + script.error + "\"}");
}

}  // namespace pelcaro_test
