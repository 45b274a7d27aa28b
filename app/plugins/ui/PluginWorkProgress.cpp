#include "plugins/ui/PluginWorkProgress.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>

#include <atomic>
#include <memory>
#include <thread>

#include "base/lang/LanguageLayer.h"
#include "base/resources/StringTable.h"

namespace {

constexpr int kPollMs = 50;
constexpr int kPercent = 100;

struct WorkState {
    std::atomic<bool> cancelled{false};
    std::atomic<bool> done{false};
    std::atomic<int64_t> written{0};
    std::atomic<int64_t> total{-1};
    bool succeeded = false;
    std::string error;
};

}  // namespace

bool RunPluginWorkWithProgress(QWidget* parent, const QString& label, const PluginWork& work, std::string& error) {
    const auto state = std::make_shared<WorkState>();
    QProgressDialog progress(label, LoadLangString(strings::kCancel), 0, 0, parent);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    QObject::connect(&progress, &QProgressDialog::canceled, &progress, [state] { state->cancelled = true; });
    std::thread worker([state, work] {
        const plugins::DownloadControl control{[state](int64_t written, int64_t total) {
                                                   state->written = written;
                                                   state->total = total;
                                               },
                                               [state] { return state->cancelled.load(); }};
        state->succeeded = work(control, state->error);
        state->done = true;
    });
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(kPollMs);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (state->done) {
            loop.quit();
            return;
        }
        const int64_t total = state->total;
        if (total > 0) {
            progress.setMaximum(kPercent);
            progress.setValue(static_cast<int>(state->written * kPercent / total));
        }
    });
    poll.start();
    progress.show();
    loop.exec();
    worker.join();
    progress.close();
    error = state->error;
    return state->succeeded;
}
