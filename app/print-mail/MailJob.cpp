/*
 * Carries one message through a run on the caller's thread or on the worker behind job_, and tells
 * the registered listeners how it goes. Both ways of sending announce the start and a progress of
 * 0, then reach the virtual Run, which reports the finish itself. Cancelling only sets an atomic
 * flag that the run has to look at.
 */
#include "print-mail/MailJob.h"

#include <algorithm>

#include "base/lang/LanguageLayer.h"
#include "base/resources/StringTable.h"

MailJob::~MailJob() { Wait(); }

void MailJob::AddListener(std::shared_ptr<MailJobListener> listener) {
    // Null is dropped here, which lets the Notify loops call each held listener without a check.
    if (!listener || std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end())
        return;
    listeners_.push_back(std::move(listener));
}

void MailJob::RemoveListener(const MailJobListener* listener) {
    const auto found = std::find_if(listeners_.begin(), listeners_.end(),
                                    [listener](const auto& held) { return held.get() == listener; });
    if (found != listeners_.end())
        listeners_.erase(found);
}

void MailJob::ClearListeners() { listeners_.clear(); }

void MailJob::SetMessage(MailMessage message) { message_ = std::move(message); }

MailOutcome MailJob::Send() {
    cancelled_ = 0;
    NotifyStarted();
    NotifyProgress(0.0f);
    return Run();
}

void MailJob::SendAsync(QObject* receiver, Ended ended) {
    NotifyStarted();
    NotifyProgress(0.0f);
    // This test comes before cancelled_ is reset, so a second request cannot undo a Cancel meant
    // for the run in progress.
    if (job_.IsRunning()) {
        NotifyProgress(0.0f);
        NotifyFinished({kMailBusy, LoadLangString(strings::kMailBusy)});
        return;
    }
    cancelled_ = 0;
    // Shared by both lambdas: the worker fills it, and the end callback reads it after this
    // function has returned.
    auto outcome = std::make_shared<MailOutcome>();
    job_.Start(
        receiver, [this, outcome](const BackgroundJob::Control&) { *outcome = Run(); },
        [outcome, ended = std::move(ended)](const BackgroundJob::Outcome&) {
            if (ended)
                ended(*outcome);
        });
}

void MailJob::Cancel() { cancelled_ = 1; }

MailOutcome MailJob::Run() {
    // An override must call NotifyFinished too, since neither caller does so after Run.
    const MailOutcome outcome{kMailFailed, LoadLangString(strings::kMailStartFailed)};
    NotifyFinished(outcome);
    return outcome;
}

void MailJob::NotifyStarted() {
    for (const auto& listener : listeners_)
        listener->OnStarted();
}

void MailJob::NotifyFinished(const MailOutcome& outcome) {
    for (const auto& listener : listeners_)
        listener->OnFinished(outcome);
}

void MailJob::NotifyProgress(float share) {
    for (const auto& listener : listeners_)
        listener->OnProgress(share);
}

void MailJob::NotifyEvent(const QString& name) {
    for (const auto& listener : listeners_)
        listener->OnEvent(name);
}

void MailJob::NotifySignal() {
    for (const auto& listener : listeners_)
        listener->OnSignal();
}
