// Work run on a thread with a stack of a chosen size while the calling thread waits.
//
// MuPDF walks some structures by recursion, as deep as the document leads it; on a stack
// sized for the document such a walk cannot overflow. Code that belongs to the calling
// thread (a caller's progress and pause objects, which may touch its windows) still runs
// there: the work hands it over through the relay and stops until it has its answer, so
// the two threads never run at the same time and whatever the work uses stays used by one
// thread at a time.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>

class CallerRelay {
public:
    // From the work: runs question on the calling thread and answers its result.
    bool AskCaller(const std::function<bool()>& question);

private:
    friend bool RunWithStack(size_t, const std::function<void(CallerRelay&)>&);
    struct Job;
    static void* RunJob(void* job);

    // On the calling thread: answers questions until the work is done.
    void ServeUntilDone();
    void Done();

    std::mutex mutex_;
    std::condition_variable changed_;
    const std::function<bool()>* question_ = nullptr;
    bool answer_ = false;
    bool done_ = false;
};

// Runs work on a new thread whose stack reserves stackBytes (pages are only committed as
// they are used) and waits for it. False when no such thread could be made, or when the
// work ended by an exception.
bool RunWithStack(size_t stackBytes, const std::function<void(CallerRelay&)>& work);
