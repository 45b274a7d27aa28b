// AdvancedSearchWorker: one advanced search as a background job. It opens every document with
// an engine document of its own (never one a window shows), searches each page's text and
// hands each opened document and each match to its sinks, on the receiver's thread, the
// moment it finds them. A file
// that needs a password is opened with the one its source carries, else with what the user
// types when asked (up to three times). Stop() ends the search at its next check; the
// destructor stops it and waits for it.
#pragma once

#include <QString>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/jobs/BackgroundJob.h"
#include "security/UnlockPromptLoop.h"
#include "view/find/FindHit.h"

// A document to search: the file to open, the password it needs (empty: none known) and the
// path the results name it by.
struct AdvancedSearchSource {
    std::filesystem::path file;
    std::string password;
    QString shownPath;
};

// An answer the user-interface thread gives a waiting worker: the worker waits until it is
// given or until the worker is asked to stop.
class PendingPassword {
public:
    void Give(std::optional<std::string> password);
    // Nullopt when the user gave none or the flag was set first.
    std::optional<std::string> Wait(const std::atomic<bool>& stop);

private:
    std::mutex mutex_;
    std::condition_variable given_;
    bool done_ = false;
    std::optional<std::string> password_;
};

class AdvancedSearchWorker {
public:
    struct Sinks {
        // All are called on the receiver's thread while the search and the receiver exist;
        // what the search finds after it was stopped is dropped. documentOpened counts the
        // documents opened so far; a hit's rectangles may be empty.
        std::function<void(int documents)> documentOpened;
        std::function<void(const QString& path, FindHit hit)> hit;
        // The user's password for a file (wrongBefore after a wrong one); nullopt when the
        // user gave up. The search waits for the answer or until it is stopped.
        std::function<std::optional<std::string>(const QString& path, bool wrongBefore)> askPassword;
        // The search went through everything without being stopped.
        std::function<void()> finished;
    };

    // Searches the sources, then, when the folder is not empty, the PDF files under it.
    // The name of the search's thread, as the system lists it.
    static constexpr char kThreadName[] = "advanced-search";

    AdvancedSearchWorker(std::vector<AdvancedSearchSource> sources, std::filesystem::path folder, FindQuery query,
                         Sinks sinks, QObject* receiver);
    AdvancedSearchWorker(const AdvancedSearchWorker&) = delete;
    AdvancedSearchWorker& operator=(const AdvancedSearchWorker&) = delete;

    void Stop() { job_.Cancel(); }

    // How many times the user is asked for the password of one file (the unlock prompt loop's).
    static constexpr int kPasswordTries = kUnlockPasswordLoads;

private:
    void Run(const BackgroundJob::Control& control);
    void SearchFile(const AdvancedSearchSource& source, const BackgroundJob::Control& control);
    // Asks the receiver for the file's password and waits for the answer.
    std::optional<std::string> AskPassword(const QString& path, bool wrongBefore,
                                           const BackgroundJob::Control& control) const;

    const std::vector<AdvancedSearchSource> sources_;
    const std::filesystem::path folder_;
    const FindQuery query_;
    const Sinks sinks_;
    int documents_ = 0;
    // Last: its destructor stops the search and waits for it while the rest still exists.
    BackgroundJob job_{kThreadName};
};
