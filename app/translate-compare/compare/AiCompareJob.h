// The AI compare as a background job: the parts of both files (built on the worker), one chat
// request per part, the replies merged into one result. Only signed-in users whose two files
// allow copying their text send anything. Progress and the end come back to the owner's
// thread through queued calls; Cancel stops before the next part.
#pragma once

#include <QObject>

#include <atomic>
#include <functional>
#include <memory>

#include "base/jobs/BackgroundJob.h"
#include "cloud/AiServiceContext.h"
#include "translate-compare/compare/AiCompareTypes.h"
#include "translate-compare/compare/CompareTypes.h"

class AiCompareJob : public QObject {
    Q_OBJECT
public:
    // Sends one prompt; true with the reply text, or false with the error text (may be empty).
    using ChatCall = std::function<bool(cloud::AiServiceContext& context, const QString& prompt, QString& reply,
                                        QString& errorText)>;
    using ProgressSink = std::function<void(int done, int total)>;
    using FinishSink = std::function<void(AiCompareResult result)>;

    // The name of the job's thread, as the system lists it.
    static constexpr char kThreadName[] = "ai-compare";

    explicit AiCompareJob(QObject* parent = nullptr);
    // Stops a running job and waits for its thread.
    ~AiCompareJob() override;

    void SetProgressSink(ProgressSink sink) { progress_ = std::move(sink); }
    void SetFinishSink(FinishSink sink) { finish_ = std::move(sink); }
    // The program's AiChat until replaced.
    void SetChatCall(ChatCall call) { chat_ = std::move(call); }

    // False while a job runs (nothing is started); the job always ends through the finish sink.
    bool Start(const CompareSource& oldFile, const CompareSource& newFile, const cloud::AiServiceContext& context);
    void Cancel();
    bool IsRunning() const { return running_; }

private:
    void Work(const BackgroundJob::Control& control, const CompareSource& oldFile, const CompareSource& newFile,
              cloud::AiServiceContext context, AiCompareResult& result);

    ProgressSink progress_;
    FinishSink finish_;
    ChatCall chat_;
    std::atomic<bool> cancel_{false};
    bool running_ = false;
    // Last, so that it goes first: closing ends the request under way and waits for the job.
    BackgroundJob job_{kThreadName};
};
