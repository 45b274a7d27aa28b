/*
 * Keeps the books of a run: it reports row states and progress, builds the outcome and opens the
 * sources for the workers. Most of the split of work lies in ForEachOpenedFile, which begins a
 * row, opens its file, calls the work and moves the run's percent on. The work itself must end its
 * row with Succeed or Fail, since the loop does that just for files that do not open. The progress
 * sinks and the pause ask the frame whether the run has stopped.
 */
#include "batch/BatchRunFrame.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <chrono>
#include <thread>

#include "IPDF_Creator.h"
#include "IPDF_Document.h"
#include "batch/BatchTexts.h"
#include "pdsdk.h"

namespace batch {

using namespace batch_texts;

RunFrame::RunFrame(const std::vector<BatchFile>& files, const BatchSettings& settings, BatchReporter& reporter,
                   const std::atomic<bool>& cancel)
    : files_(files), settings_(settings), reporter_(reporter), cancel_(cancel) {
    for (const BatchFile& file : files_)
        sources_ << file.path;
}

void RunFrame::Begin(int row) {
    reporter_.RowStateChanged(row, RowState::Running, {});
    reporter_.RowProgress(row, 0);
}

void RunFrame::Progress(int row, int percent) { reporter_.RowProgress(row, std::clamp(percent, 0, 100)); }

void RunFrame::Succeed(int row, const QString& output) {
    ++outcome_.done;
    // Several rows may name the same merged output; it is listed once, while each row still counts
    // as done.
    if (!output.isEmpty() && !outcome_.outputFiles.contains(output))
        outcome_.outputFiles << output;
    reporter_.RowProgress(row, 100);
    reporter_.RowStateChanged(row, RowState::Done, {});
}

void RunFrame::Fail(int row, const QString& reason) {
    ++outcome_.failed;
    outcome_.problems << QStringLiteral("%1: %2").arg(QFileInfo(File(row).path).fileName(), reason);
    reporter_.RowStateChanged(row, RowState::Failed, reason);
}

void RunFrame::RunPercent(int percent) { reporter_.RunProgress(std::clamp(percent, 0, 100)); }

void RunFrame::AfterFile(int row, float share) {
    // With 4 files, row 1 and a share of 1 this gives 100 / 4 * 2 = 50.
    RunPercent(static_cast<int>(100.0f / static_cast<float>(Count()) * static_cast<float>(row + 1) * share));
}

QString RunFrame::OutputFolderFor(const QString& source) {
    if (!settings_.sameFolder)
        return settings_.outputFolder;
    const QString folder = QFileInfo(source).absolutePath();
    AddOutputFolder(folder);
    return folder;
}

void RunFrame::AddOutputFolder(const QString& folder) {
    if (!folder.isEmpty() && !outcome_.outputFolders.contains(folder))
        outcome_.outputFolders << folder;
}

int RunFrame::Open(int row, EngineDocument& into) const {
    // Loaded into a local document first, so that a failed load leaves the caller's one untouched.
    EngineDocument document(PDSDK_NewDocument());
    if (!document)
        return kLoadCannotOpen;
    const BatchFile& file = File(row);
    const std::u16string path = file.path.toStdU16String();
    int result = document->LoadFromFileW(path.c_str(), 0);
    // The engine takes a password for the load after one that asked for it.
    if (result == kLoadPassword && !file.password.isEmpty()) {
        document->SetPassword(file.password.constData());
        result = document->LoadFromFileW(path.c_str(), 0);
    }
    if (result != kLoadSuccess)
        return result;
    // A document that loads without pages is reported as a failed load, so the workers can count
    // on a first page.
    if (document->GetPageCount() <= 0)
        return kLoadNotPdf;
    into = std::move(document);
    return kLoadSuccess;
}

QString RunFrame::OpenFailure(int loadResult) {
    return BatchText(loadResult == kLoadPassword ? kNeedsPassword : kCannotOpen);
}

void RunFrame::ForEachOpenedFile(const std::function<void(int row, IPDF_Document& document)>& work) {
    for (int row = 0; row < Count(); ++row) {
        // Rows not reached before the stop get no report and count neither as done nor as failed.
        if (Stopped())
            return;
        Begin(row);
        EngineDocument document;
        const int loaded = Open(row, document);
        if (loaded == kLoadSuccess)
            work(row, *document);
        else
            Fail(row, OpenFailure(loaded));
        AfterFile(row);
    }
}

BatchOutcome RunFrame::Finish() {
    // Reads the user's flag alone: a run ended through StopForService is not marked as cancelled.
    outcome_.cancelled = cancel_.load();
    return outcome_;
}

void RowProgressSink::SetPos(float position) {
    // Without a range the position is taken as a percent. With base 50, scale 0.5 and maximum 200,
    // position 100 is 50 percent and shows as 75.
    const float fraction = maximum_ > 0 ? position / maximum_ * 100.0f : position;
    run_.Progress(row_, base_ + static_cast<int>(fraction * scale_));
}

void PauseUnlessStopped(const RunFrame& run, int milliseconds) {
    using namespace std::chrono;
    const auto end = steady_clock::now() + std::chrono::milliseconds(milliseconds);
    // Sleeps in slices of at most 20 ms so that a stop is noticed soon: 50 ms becomes about 20, 20
    // and 10.
    while (!run.Stopped() && steady_clock::now() < end)
        std::this_thread::sleep_for(
            std::min<steady_clock::duration>(std::chrono::milliseconds(20), end - steady_clock::now()));
}

bool SaveDocument(IPDF_Document& document, const QString& path, RunFrame& run) {
    EngineHandle<IPDF_Creator> creator(PDSDK_NewCreator());
    if (!creator || !creator->Attach(&document, kCreatorObjectStreams))
        return false;
    StopOnlySink stop(run);
    const std::u16string target = path.toStdU16String();
    return creator->SaveToFileW(target.c_str(), nullptr, &stop) == kSaveDone;
}

}  // namespace batch
