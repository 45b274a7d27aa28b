// TerminationSignals: turns SIGTERM and SIGHUP (the session ending, a service manager, a
// plain `kill`) into a Qt signal on the user-interface thread, so that the program can keep
// what the user made before it ends. The handler only writes a byte to a pipe, which is
// async-signal-safe; a socket notifier on the pipe's other end wakes the event loop.
#pragma once

#include <QObject>

#include <memory>

class QSocketNotifier;

namespace platform {

class TerminationSignals : public QObject {
    Q_OBJECT
public:
    // Catches the signals from now on; one object at a time.
    explicit TerminationSignals(QObject* parent = nullptr);
    // Gives the signals their default action back.
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    bool IsActive() const { return notifier_ != nullptr; }

signals:
    // The process was asked to end; `signal` is SIGTERM or SIGHUP.
    void EndRequested(int signal);

private:
    void Drain();

    int pipe_[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace platform
