/*
 * Runs a job on a thread with a stack of a chosen size while the calling thread waits and answers
 * the job's questions. RunWithStack starts RunJob and stays in ServeUntilDone; AskCaller posts a
 * question from the job and blocks until the answer is in. One mutex and one condition variable
 * cover the question, the answer and the done flag.
 */
#include "implementation/writer/large_stack_thread.h"

#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// Address space for a stack, with an inaccessible lowest page. Reserved without claiming
// memory: only the pages the thread touches are ever committed.
class StackMapping {
public:
    explicit StackMapping(size_t bytes) {
        const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
        // Rounds up to whole pages and adds the guard page: 10000 bytes with 4096-byte pages
        // become 12288 + 4096 = 16384.
        size_ = (bytes + page - 1) / page * page + page;
        void* base = mmap(nullptr, size_, PROT_READ | PROT_WRITE,
                          MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK, -1, 0);
        if (base == MAP_FAILED)
            return;
        base_ = base;
        // Stacks grow downwards on the usual platforms, so an overrun hits this page and faults
        // instead of overwriting neighbouring memory.
        if (mprotect(base_, page, PROT_NONE) != 0) {
            munmap(base_, size_);
            base_ = nullptr;
        }
    }
    ~StackMapping() {
        if (base_)
            munmap(base_, size_);
    }
    StackMapping(const StackMapping&) = delete;
    StackMapping& operator=(const StackMapping&) = delete;

    void* Base() const { return base_; }
    size_t Size() const { return size_; }

private:
    void* base_ = nullptr;
    size_t size_ = 0;
};

class ThreadAttributes {
public:
    // Remembers whether init succeeded, since destroying uninitialised attributes is undefined.
    ThreadAttributes() : made_(pthread_attr_init(&attr_) == 0) {}
    ~ThreadAttributes() {
        if (made_)
            pthread_attr_destroy(&attr_);
    }
    ThreadAttributes(const ThreadAttributes&) = delete;
    ThreadAttributes& operator=(const ThreadAttributes&) = delete;

    pthread_attr_t* Get() { return made_ ? &attr_ : nullptr; }

private:
    pthread_attr_t attr_;
    bool made_;
};

}  // namespace

struct CallerRelay::Job {
    const std::function<void(CallerRelay&)>& work;
    CallerRelay& relay;
    bool threw = false;
};

bool CallerRelay::AskCaller(const std::function<bool()>& question) {
    std::unique_lock<std::mutex> lock(mutex_);
    // Storing a bare pointer is enough because this call does not return until the question has
    // been answered.
    question_ = &question;
    changed_.notify_all();
    changed_.wait(lock, [this] { return question_ == nullptr; });
    return answer_;
}

void CallerRelay::ServeUntilDone() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return question_ || done_; });
        if (!question_)
            return;
        const std::function<bool()>& question = *question_;
        // The question runs on the calling thread without the lock; question_ stays set meanwhile,
        // so the asker keeps waiting.
        lock.unlock();
        const bool answer = question();
        lock.lock();
        answer_ = answer;
        question_ = nullptr;
        changed_.notify_all();
    }
}

void CallerRelay::Done() {
    std::lock_guard<std::mutex> lock(mutex_);
    done_ = true;
    changed_.notify_all();
}

void* CallerRelay::RunJob(void* argument) {
    Job& job = *static_cast<Job*>(argument);
    // An exception escaping the thread's start function would end the process, so it is recorded
    // for RunWithStack instead.
    try {
        job.work(job.relay);
    } catch (...) {
        job.threw = true;
    }
    // Reached after a throw as well; without it the caller would wait forever.
    job.relay.Done();
    return nullptr;
}

// False means either that the thread could not be started or that the work threw.
bool RunWithStack(size_t stackBytes, const std::function<void(CallerRelay&)>& work) {
    StackMapping stack(stackBytes);
    ThreadAttributes attributes;
    if (!stack.Base() || !attributes.Get() || pthread_attr_setstack(attributes.Get(), stack.Base(), stack.Size()) != 0)
        return false;
    CallerRelay relay;
    CallerRelay::Job job{work, relay};
    pthread_t thread;
    if (pthread_create(&thread, attributes.Get(), CallerRelay::RunJob, &job) != 0)
        return false;
    relay.ServeUntilDone();
    // Joining comes before the locals go away: the thread still runs on the mapped stack after
    // Done, and the join makes job.threw readable.
    pthread_join(thread, nullptr);
    return !job.threw;
}
