// MailJob: one message handed to the mail program, on the calling thread (Send) or on a
// worker thread of its own (SendAsync). Its listeners hear the start, the progress, the mail
// program's window opening and closing ("BeforeShowUI", "AfterShowUI") and the outcome:
// whether the mail program took the message. A job is always owned through a shared pointer;
// an asynchronous run keeps it alive until the run ends.
#pragma once

#include <QString>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "print-mail/MailMessage.h"

// MailOutcome::code.
enum MailResultCode : int {
    kMailHanded = 0,              // the mail program took the message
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
    // Runs on a worker thread; the outcome reaches only the listeners. While a run is still
    // going it answers kMailBusy to them and changes nothing.
    void SendAsync();
    // Seen at the run's next step; a mail program already showing its window is not stopped.
    void Cancel();
    bool IsRunning() const { return running_.load() != 0; }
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
    std::thread worker_;
    std::atomic<int> running_{0};
    std::atomic<int> cancelled_{0};
};
