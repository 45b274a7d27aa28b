/*
 * Gives the batch tests a recorder for what a run reports and helpers that prepare its input and
 * read its output. Reports overwrite a row's state and reason but append to its progress, and the
 * getters hand back copies. One mutex guards both sides, so a test may read on a different thread
 * from the one that reports. The readings of written PDFs come from command-line tools whose
 * output is captured as text.
 */
#include "batch_fixture.h"

#include <QByteArray>

#include <algorithm>
#include <json/json.h>

#include "pdsdk.h"
#include "support/test_env.h"
#include "support/tool_run.h"

namespace batch_test {

namespace fs = std::filesystem;

void RecordingReporter::RowStateChanged(int row, batch::RowState state, const QString& reason) {
    std::lock_guard lock(mutex_);
    states_[row] = state;
    reasons_[row] = reason;
}

void RecordingReporter::RowProgress(int row, int percent) {
    std::lock_guard lock(mutex_);
    progress_[row].push_back(percent);
}

void RecordingReporter::RunProgress(int percent) {
    std::lock_guard lock(mutex_);
    runPercent_ = percent;
}

batch::RowState RecordingReporter::State(int row) const {
    std::lock_guard lock(mutex_);
    const auto found = states_.find(row);
    // A row with no report so far reads as Waiting, the same as a row that was reported as
    // Waiting.
    return found == states_.end() ? batch::RowState::Waiting : found->second;
}

QString RecordingReporter::Reason(int row) const {
    std::lock_guard lock(mutex_);
    const auto found = reasons_.find(row);
    return found == reasons_.end() ? QString() : found->second;
}

std::vector<int> RecordingReporter::ProgressOf(int row) const {
    std::lock_guard lock(mutex_);
    const auto found = progress_.find(row);
    return found == progress_.end() ? std::vector<int>{} : found->second;
}

int RecordingReporter::LastRunPercent() const {
    std::lock_guard lock(mutex_);
    return runPercent_;
}

std::vector<batch::BatchFile> Files(const std::vector<fs::path>& paths) {
    std::vector<batch::BatchFile> files;
    for (const fs::path& path : paths)
        files.push_back({Q(path), {}});
    return files;
}

QString Q(const fs::path& path) { return QString::fromStdString(path.string()); }

fs::path CorpusCopy(const std::string& corpusFile, const fs::path& folder, const std::string& name) {
    const fs::path from = pelcaro_test::CorpusDir() / corpusFile;
    const fs::path to = folder / (name.empty() ? from.filename().string() : name);
    // Clears an earlier copy of that name first; a missing file is no error for remove.
    fs::remove(to);
    pelcaro_test::CopyWritable(from, to);
    return to;
}

std::string PdfText(const fs::path& pdf) {
    std::string output;
    // The "-" makes pdftotext write to standard output, which lands in the string.
    pelcaro_test::RunTool({"pdftotext", pdf, "-"}, &output);
    return output;
}

bool QpdfCheckClean(const fs::path& pdf) { return pelcaro_test::RunTool({"qpdf", "--check", pdf}) == 0; }

std::vector<std::string> TopLevelOutline(const fs::path& pdf) {
    std::string output;
    pelcaro_test::RunTool({"qpdf", "--json", "--json-key=outlines", pdf}, &output);
    Json::Value root;
    Json::Reader().parse(output, root);
    std::vector<std::string> titles;
    // Nested items are not visited. Without an "outlines" key the loop has nothing to walk and the
    // list stays empty.
    for (const Json::Value& item : root["outlines"])
        titles.push_back(item["title"].asString());
    return titles;
}

void LoadEngineOnce() {
    // A local static is initialised once, even with concurrent callers, so each test's SetUp can
    // call this.
    static const bool loaded = PDF_LoadSDK() != 0;
    (void)loaded;
}

}  // namespace batch_test
