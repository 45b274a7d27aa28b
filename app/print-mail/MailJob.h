// MailJob: one message handed to the mail program, on the calling thread (Send) or on a
// worker thread of its own (SendAsync). Its listeners hear the start, the progress, the mail
// program's window opening and closing ("BeforeShowUI", "AfterShowUI") and the outcome:
// whether the mail program took the message. A job is always owned through a shared pointer;
// destroying it waits for an asynchronous run to end: a message on its way still reaches the
// mail program.
#pragma once

#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "base/jobs/BackgroundJob.h"
#include "print-mail/MailMessage.h"

// MailOutcome::code.
enum MailResultCode : int {
    kMailHanded = 0,  // the mail program took the message
    kMailCancelled = 1,
    kMailFailed = 2,              // no mail program, it could not be started, or it refused
    kMailBusy = 4,                // an asynchronous send while the job still runs
    kMailAttachmentUnusable = 7,  // the file is missing or its copy failed
    kMailAddressRefused = 9,      // an address the mail program could misread
};

struct MailOutcome {
    int code = kMailHanded;
    QString message;  // for the user
};

// Called on the thread that runs the job: the worker's for an asynchronous run.
class MailJobListener {
public:
    virtual ~MailJobListener() = default;
    virtual void OnStarted() {}
    virtual void OnFinished(const MailOutcome& outcome) = 0;
    virtual void OnProgress(float share) { static_cast<void>(share); }
    virtual void OnSignal() {}
    virtual void OnEvent(const QString& name) { static_cast<void>(name); }
};

class MailJob : public std::enable_shared_from_this<MailJob> {
public:
    static constexpr char kBeforeShowUi[] = "BeforeShowUI";
    static constexpr char kAfterShowUi[] = "AfterShowUI";
    // The name of an asynchronous run's thread, as the system lists it.
    static constexpr char kThreadName[] = "mail-job";

    MailJob() = default;
    virtual ~MailJob();
    MailJob(const MailJob&) = delete;
    MailJob& operator=(const MailJob&) = delete;

    // A listener is held until it is removed; one added twice is called once.
    void AddListener(std::shared_ptr<MailJobListener> listener);
    void RemoveListener(const MailJobListener* listener);
    void ClearListeners();
    void SetMessage(MailMessage message);

    // Runs on the calling thread and answers the outcome.
    MailOutcome Send();
    // Runs on a worker thread, where the listeners hear it. Once the run is over, ended gets
    // its outcome on the receiver's thread, while the job and the receiver exist. While a run
    // is still going it answers kMailBusy to the listeners and changes nothing.
    using Ended = std::function<void(const MailOutcome& outcome)>;
    void SendAsync(QObject* receiver = nullptr, Ended ended = {});
    // Seen at the run's next step; a mail program already showing its window is not stopped.
    void Cancel();
    // Waits for an asynchronous run to end. A class that overrides Run waits in its own
    // destructor, before what its run reads is gone.
    void Wait() { job_.Wait(); }
    bool IsRunning() const { return job_.IsRunning(); }
    bool IsCancelled() const { return cancelled_.load() != 0; }

protected:
    // The base run hands nothing over: kMailFailed.
    virtual MailOutcome Run();
    const MailMessage& Message() const { return message_; }

    void NotifyStarted();
    void NotifyFinished(const MailOutcome& outcome);
    void NotifyProgress(float share);
    void NotifyEvent(const QString& name);
    void NotifySignal();

private:
    MailMessage message_;
    std::vector<std::shared_ptr<MailJobListener>> listeners_;
    std::atomic<int> cancelled_{0};
    BackgroundJob job_{kThreadName};
};
