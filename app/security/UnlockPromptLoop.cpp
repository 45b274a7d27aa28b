/*
 * Asks for a file's password and retries the load until it stops wanting one, the user cancels or
 * the tries run out. UnlockWithPrompt joins the loop to an asker that shows the prompt directly on
 * the application's thread. From any other thread the asker queues the prompt there and waits,
 * looking at the stop flag between short waits.
 */
#include "security/UnlockPromptLoop.h"

#include <QApplication>
#include <QPointer>
#include <QThread>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "pdsdk_types.h"
#include "security/UnlockPasswordDialog.h"
#include "base/values/SecretWipe.h"

namespace {

// Setting the stop flag wakes nobody, so this interval is roughly how late a waiting worker may
// notice it.
constexpr auto kStopCheck = std::chrono::milliseconds(50);

std::optional<QByteArray> AskOnThisThread(const QString& path, const QString& displayName) {
    UnlockPasswordDialog prompt;
    prompt.SetPromptInfo(path, displayName);
    return prompt.Ask();
}

// A question handed to the user-interface thread and its answer, shared so that a worker
// that stops waiting leaves nothing dangling.
struct PendingAnswer {
    std::mutex mutex;
    std::condition_variable ready;
    // Tells a cancelled prompt from one still open, since the password is empty in both cases.
    bool answered = false;
    std::optional<QByteArray> password;
};

std::optional<QByteArray> AskFromWorker(const QString& path, const QString& displayName,
                                        const std::atomic<bool>* stop) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return std::nullopt;
    auto pending = std::make_shared<PendingAnswer>();
    // The lambda may run after the worker has given up, so it holds its own copies of the strings
    // and a share of the answer.
    QMetaObject::invokeMethod(
        app,
        [pending, path, displayName] {
            // The prompt runs before the mutex is taken. Holding the lock meanwhile would keep the
            // worker from waking to check its stop flag until the user answered.
            std::optional<QByteArray> answer = AskOnThisThread(path, displayName);
            const std::lock_guard lock(pending->mutex);
            pending->password = std::move(answer);
            pending->answered = true;
            pending->ready.notify_all();
        },
        Qt::QueuedConnection);
    std::unique_lock lock(pending->mutex);
    while (!pending->answered) {
        if (stop && stop->load())
            return std::nullopt;
        pending->ready.wait_for(lock, kStopCheck);
    }
    return std::move(pending->password);
}

}  // namespace

int RunUnlockPromptLoop(const PasswordAsker& ask, const PasswordAttempt& attempt, int allowedLoads) {
    // Starting with kLoadPassword lets the loop begin, and is also the answer when no loads are
    // allowed. If the first try gives kLoadPassword and the second kLoadSuccess, ask gets 0 and 1
    // and the loop ends with kLoadSuccess.
    int result = kLoadPassword;
    for (int loads = 0; loads < allowedLoads && result == kLoadPassword; ++loads) {
        std::optional<QByteArray> typed = ask(loads);
        if (!typed)
            return kLoadPassword;
        result = attempt(*typed);
        WipeSecret(*typed);
    }
    return result;
}

PasswordAsker UnlockPromptAsker(const QString& path, const QString& displayName, const std::atomic<bool>* stop) {
    // The strings are copied but the stop flag is held by pointer, so the flag must outlive the
    // asker. It is read only on the worker's path.
    return [path, displayName, stop](int) -> std::optional<QByteArray> {
        const QCoreApplication* app = QCoreApplication::instance();
        if (app && QThread::currentThread() != app->thread())
            return AskFromWorker(path, displayName, stop);
        return AskOnThisThread(path, displayName);
    };
}

int UnlockWithPrompt(const QString& path, const QString& displayName, const PasswordAttempt& attempt,
                     const std::atomic<bool>* stop) {
    return RunUnlockPromptLoop(UnlockPromptAsker(path, displayName, stop), attempt);
}
