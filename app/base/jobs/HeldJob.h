// HeldJob: a background job held by an object, which nobody else keeps: work that cannot be
// stopped on time (a library call that may take minutes) held by the window above the one that
// starts it, or a fetch held by the window that wants its result. Whoever started it may
// cancel it without waiting: from then on nothing the work posts reaches anyone. The held job
// removes itself once its work ends; when the holder goes first, it cancels the job and waits
// for its thread.
#pragma once

#include <QObject>

#include "base/jobs/BackgroundJob.h"

class HeldJob : public QObject {
public:
    // What the work posts runs on the holder's thread unless the job was cancelled by then.
    static HeldJob* Start(QObject* holder, const char* threadName, BackgroundJob::Work work);

    void Cancel() { job_.Cancel(); }

private:
    HeldJob(QObject* holder, const char* threadName) : QObject(holder), job_(threadName) {}

    BackgroundJob job_;
};
