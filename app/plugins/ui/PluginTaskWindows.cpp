/*
 * Shows a task while it runs and its files afterwards. RunTask starts the job and stays in the
 * modal loop; reports pass from the task's thread through a LatestProgress to ShowProgress, and
 * the job's end handler is what ends the loop. Cancel and closing only ask the job to stop, so the
 * window outlasts the task. The output window works from the finished result and reaches the file
 * opener, the file manager and the message box through the functions of its TaskOutputDesktop.
 */
#include "plugins/ui/PluginTaskWindows.h"

#include <QDesktopServices>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QUrl>

#include <memory>
#include <mutex>
#include <utility>

#include "base/resources/StringTable.h"
#include "base/lang/LanguageLayer.h"
#include "plugins/ui/PluginMessageBox.h"
#include "platform/shell/FileManager.h"
#include "plugins/tasks/TaskWorkspace.h"
#include "plugins/ui/PluginRunTexts.h"
#include "ui/kit/PushButton.h"

namespace {

namespace fs = std::filesystem;
namespace texts = plugin_run_texts;

constexpr int kProgressWidth = 460;
constexpr int kProgressClientHeight = 130;
constexpr int kOutputWidth = 540;
constexpr int kOutputClientHeight = 330;
constexpr int kMargin = 20;
constexpr int kButtonHeight = 28;

// The last progress a task reported, kept until the window takes it.
class LatestProgress {
public:
    // Keeps the report; true when none is waiting for the window yet, so one is to be sent.
    bool Keep(int percent, QString message) {
        // Keep runs on the task's thread and Take on the window's, so percent, message and flag
        // change together under the lock.
        const std::lock_guard<std::mutex> hold(lock_);
        percent_ = percent;
        message_ = std::move(message);
        // exchange gives the old flag, so only the first report since the last Take answers true.
        // If 10, 11 and 12 arrive before the window gets to them, one call is posted and it shows
        // 12.
        return !std::exchange(waiting_, true);
    }
    std::pair<int, QString> Take() {
        const std::lock_guard<std::mutex> hold(lock_);
        // Cleared under the same lock that reads the values: a report that comes later finds the
        // flag down and posts again, so the newest one is not left unseen.
        waiting_ = false;
        return {percent_, message_};
    }

private:
    std::mutex lock_;
    int percent_ = -1;
    QString message_;
    bool waiting_ = false;
};

QString PathText(const fs::path& path) { return QString::fromStdString(path.string()); }

}  // namespace

PluginTaskProgressWindow::PluginTaskProgressWindow(const QString& title, QWidget* parent) : PluginPopupWindow(parent) {
    Create(title, kProgressWidth, kCaptionHeight + kProgressClientHeight + kFrameWidth);
    const QRect client = ClientArea();
    const int width = client.width() - 2 * kMargin;
    status_ = new QLabel(texts::Text(texts::kRunning), this);
    status_->setGeometry(client.left() + kMargin, client.top() + 18, width, 26);
    bar_ = new QProgressBar(this);
    bar_->setGeometry(client.left() + kMargin, client.top() + 52, width, 22);
    bar_->setTextVisible(false);
    bar_->setRange(0, 0);  // moving until the task reports
    cancel_ = new PushButton(texts::Text(texts::kCancel), this);
    ApplyDialogButtonColors(nullptr, cancel_);
    cancel_->setGeometry(client.right() - kMargin - 80, client.top() + 90, 80, kButtonHeight);
    // The button takes the same path as closing the window, so both ask the task to stop and
    // neither ends the loop itself.
    connect(cancel_, &QAbstractButton::clicked, this, &PluginTaskProgressWindow::OnCloseRequest);
}

plugins::TaskResult PluginTaskProgressWindow::RunTask(plugins::TaskRequest request, TaskRunner runner) {
    // Shared by this function and both job functions: the task's thread fills it, the end handler
    // reads it to choose the loop's answer, and RunTask returns a copy.
    const auto result = std::make_shared<plugins::TaskResult>();
    finished_ = false;
    job_.Start(
        this,
        [this, result, request = std::move(request),
         runner = std::move(runner)](const BackgroundJob::Control& control) {
            // Captures are const in a lambda that is not mutable, so the cancel flag and progress
            // function are set on a copy.
            plugins::TaskRequest run = request;
            run.cancel = &control.CancelFlag();
            // What the task reports reaches the window on its thread, until the user stops it;
            // however often a task reports, one report at a time waits there, the latest.
            const auto latest = std::make_shared<LatestProgress>();
            run.progress = [this, control, latest](int percent, const std::string& message) {
                if (latest->Keep(percent, QString::fromStdString(message)))
                    control.Post([this, latest] {
                        const auto [shownPercent, shownMessage] = latest->Take();
                        ShowProgress(shownPercent, shownMessage);
                    });
            };
            *result = runner(run);
        },
        [this, result](const BackgroundJob::Outcome& outcome) {
            finished_ = true;
            // A failed job puts its own text in the message. Whatever the outcome, result->ok
            // alone picks the closing code, so a task that succeeded despite a late Cancel still
            // counts as confirmed.
            if (outcome.end == BackgroundJob::End::Failed)
                result->message = outcome.failure.toStdString();
            EndLoop(result->ok ? kConfirmed : kClosed);
        });
    RunModalLoop();
    // The result is read only after the job has been waited for, so the task's thread can no
    // longer be writing to it.
    job_.Wait();
    return *result;
}

// A negative percent drops the whole report, message included, and leaves the bar as it is. The
// first other value sets the range to 0 to 100, which ends the busy movement. The number is filled
// in before the message is appended, so a "%1" in the message stays as written.
void PluginTaskProgressWindow::ShowProgress(int percent, const QString& message) {
    if (percent < 0)
        return;
    bar_->setRange(0, 100);
    bar_->setValue(percent);
    QString text = texts::Text(texts::kRunningPercent).arg(percent);
    if (!message.isEmpty())
        text += QStringLiteral(" - ") + message;
    status_->setText(text);
}

// Does not end the loop: the window must stay until the end handler runs, since that handler and
// the progress calls use it. Once finished_ is set there is nothing left to stop.
void PluginTaskProgressWindow::OnCloseRequest() {
    if (finished_)
        return;
    job_.Cancel();
    cancel_->setEnabled(false);
    status_->setText(texts::Text(texts::kStopping));
}

// The tell function keeps the bare parent pointer, so parent must live as long as the returned
// desktop is used. fromLocalFile keeps characters such as "#" in a file name from being read as
// parts of a URL.
TaskOutputDesktop TaskOutputDesktop::Program(QWidget* parent) {
    TaskOutputDesktop desktop;
    desktop.openFile = [](const fs::path& file) {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(PathText(file)));
    };
    desktop.showInFolder = [](const fs::path& item) { return platform::ShowInFolder(PathText(item)); };
    desktop.tell = [parent](const QString& message) { TellPluginMessage(parent, message); };
    return desktop;
}

PluginTaskOutputWindow::PluginTaskOutputWindow(plugins::TaskResult result, fs::path outputFolder,
                                               TaskOutputDesktop desktop, QWidget* parent)
    : PluginPopupWindow(parent), result_(std::move(result)), outputFolder_(std::move(outputFolder)),
      desktop_(std::move(desktop)) {
    Create(texts::Text(texts::kOutputTitle), kOutputWidth, kCaptionHeight + kOutputClientHeight + kFrameWidth);
    const QRect client = ClientArea();
    const int width = client.width() - 2 * kMargin;
    AddPaintedText(texts::Text(texts::kOutputFiles), DialogLabel::Look::Label,
                   QRect(client.left() + kMargin, client.top() + 12, width, 24));
    list_ = new QListWidget(this);
    list_->setGeometry(client.left() + kMargin, client.top() + 40, width, 220);
    // Reads result_, since the parameter has been moved from. The rows are for reading; the file
    // OpenFile takes comes from FileToOpen.
    for (const std::string& output : result_.outputs)
        list_->addItem(QString::fromStdString(output));
    const int buttonTop = client.bottom() - 16 - kButtonHeight;
    openFile_ = new PushButton(texts::Text(texts::kOpenFile), this);
    openFolder_ = new PushButton(LoadLangString(strings::kOpenPluginFolder), this);
    auto* done = new PushButton(texts::Text(texts::kDone), this);
    ApplyDialogButtonColors(done, openFile_);
    ApplyDialogButtonColors(nullptr, openFolder_);
    openFile_->setGeometry(client.left() + kMargin, buttonTop, 120, kButtonHeight);
    // QRect's right() is the last pixel inside, so + 9 leaves a gap of 8: a button from 20 with
    // width 120 ends at 139, and the next starts at 148.
    openFolder_->setGeometry(openFile_->geometry().right() + 9, buttonTop, 150, kButtonHeight);
    done->setGeometry(client.right() - kMargin - 80, buttonTop, 80, kButtonHeight);
    connect(openFile_, &QAbstractButton::clicked, this, &PluginTaskOutputWindow::OpenFile);
    connect(openFolder_, &QAbstractButton::clicked, this, &PluginTaskOutputWindow::OpenFolder);
    connect(done, &QAbstractButton::clicked, this, &PluginTaskOutputWindow::OnOkRequest);
    done->setFocus();
}

fs::path PluginTaskOutputWindow::FileToOpen() const {
    if (!result_.copiedFiles.empty())
        return result_.copiedFiles.front();
    // An output is joined to the outputs folder; without that folder a relative name would be
    // looked up in the current directory, so the answer is empty instead.
    if (!result_.outputs.empty() && !result_.outputsFolder.empty())
        return result_.outputsFolder / result_.outputs.front();
    return {};
}

fs::path PluginTaskOutputWindow::FolderToOpen() const {
    if (!result_.copiedFiles.empty())
        return result_.copiedFiles.front().parent_path();
    return outputFolder_.empty() ? result_.outputsFolder : outputFolder_;
}

void PluginTaskOutputWindow::OpenFile() {
    const fs::path file = FileToOpen();
    std::error_code error;
    // The error_code overload does not throw, and a path that cannot be examined counts as not
    // found. This test comes before the data file test, so a missing script is reported as
    // missing.
    if (file.empty() || !fs::exists(file, error)) {
        desktop_.tell(texts::Text(texts::kFileNotFound));
        return;
    }
    // A plugin's output is opened only as data: never a program, a script or a launcher.
    if (!plugins::IsDataFile(file)) {
        desktop_.tell(texts::Text(texts::kNotADataFile));
        return;
    }
    desktop_.openFile(file);
}

void PluginTaskOutputWindow::OpenFolder() {
    // A copied file is shown selected in its folder; without one, the folder itself.
    if (!result_.copiedFiles.empty())
        desktop_.showInFolder(result_.copiedFiles.front());
    else if (const fs::path folder = FolderToOpen(); !folder.empty())
        desktop_.showInFolder(folder);
}
