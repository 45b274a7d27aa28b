/*
 * Makes the held job its own receiver, so its end call can schedule its deletion.
 */
#include "base/jobs/HeldJob.h"

HeldJob* HeldJob::Start(QObject* holder, const char* threadName, BackgroundJob::Work work) {
    auto* held = new HeldJob(holder, threadName);
    held->job_.Start(held, std::move(work), [held](const BackgroundJob::Outcome&) { held->deleteLater(); });
    return held;
}
