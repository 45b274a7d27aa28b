/*
 * Runs a piece of work on a background thread and keeps the caller waiting in a local event loop
 * behind a progress dialog. The work writes its counters to a shared WorkState, which a timer
 * reads for the bar; the dialog's Cancel travels back as the job's cancelled state. The job's end
 * quits the loop.
 */
#include "plugins/ui/PluginWorkProgress.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>

#include <atomic>
#include <memory>

#include "base/jobs/BackgroundJob.h"
#include "base/lang/LanguageLayer.h"
#include "base/resources/StringTable.h"

namespace {

constexpr int kPollMs = 50;
// The name of the work's thread, as the system lists it.
constexpr char kThreadName[] = "plugin-work";
constexpr int kPercent = 100;

// The counters are atomic because the timer reads them while the work writes; succeeded and error
// are plain, being read only after job.Wait().
struct WorkState {
    std::atomic<int64_t> written{0};
    std::atomic<int64_t> total{-1};
    bool succeeded = false;
    std::string error;
};

}  // namespace

bool RunPluginWorkWithProgress(QWidget* parent, const QString& label, const PluginWork& work, std::string& error) {
    const auto state = std::make_shared<WorkState>();
    // First, so that it goes last: the dialog's Cancel reaches it as long as the dialog exists.
    BackgroundJob job(kThreadName);
    QProgressDialog progress(label, LoadLangString(strings::kCancel), 0, 0, parent);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    // Otherwise reaching 100 would reset and hide the dialog while the work may still be
    // finishing.
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    QObject::connect(&progress, &QProgressDialog::canceled, &progress, [&job] { job.Cancel(); });
    QEventLoop loop;
    // The progress is read as it goes; the job's end ends the wait.
    job.Start(
        &loop,
        [state, work](const BackgroundJob::Control& job) {
            const plugins::DownloadControl control{[state](int64_t written, int64_t total) {
                                                       state->written = written;
                                                       state->total = total;
                                                   },
                                                   [&job] { return job.IsCancelled(); }};
            state->succeeded = work(control, state->error);
        },
        [&loop](const BackgroundJob::Outcome&) { loop.quit(); });
    QTimer poll;
    poll.setInterval(kPollMs);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        const int64_t total = state->total;
        // Until a positive total is reported the bar stays in its busy state. With 300 of 1200
        // written, 300 * 100 / 1200 shows 25.
        if (total > 0) {
            progress.setMaximum(kPercent);
            progress.setValue(static_cast<int>(state->written * kPercent / total));
        }
    });
    poll.start();
    progress.show();
    loop.exec();
    job.Wait();
    progress.close();
    error = state->error;
    return state->succeeded;
}
