// The receiver of a streamed AI answer. The streamed requests call it on their own (worker)
// thread, in the order the service sends; a sink that updates a window hands each call over
// to the window's thread. The requests never delete it.
#pragma once

#include <QString>

class IAiStreamSink {
public:
    virtual ~IAiStreamSink() = default;
    // One new fragment of the answer, in order.
    virtual void OnText(const QString& fragment) = 0;
    // Nonzero when the caller wants the stream to stop.
    virtual int IsCancelled() = 0;
    // The service restarts its answer: drop what was shown so far.
    virtual void OnReset() = 0;
};
