// What the batch tests share: a reporter that records every row's last state, and readings of
// written files through independent tools (pdfinfo, qpdf, pdftotext).
#pragma once

#include <QString>

#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "batch/BatchRun.h"

namespace batch_test {

class RecordingReporter : public batch::BatchReporter {
public:
    void RowStateChanged(int row, batch::RowState state, const QString& reason) override;
    void RowProgress(int row, int percent) override;
    void RunProgress(int percent) override;

    batch::RowState State(int row) const;
    QString Reason(int row) const;
    std::vector<int> ProgressOf(int row) const;
    int LastRunPercent() const;

private:
    mutable std::mutex mutex_;
    std::map<int, batch::RowState> states_;
    std::map<int, QString> reasons_;
    std::map<int, std::vector<int>> progress_;
    int runPercent_ = -1;
};

std::vector<batch::BatchFile> Files(const std::vector<std::filesystem::path>& paths);
QString Q(const std::filesystem::path& path);
// A corpus file copied into the folder, under its own name or the given one.
std::filesystem::path CorpusCopy(const std::string& corpusFile, const std::filesystem::path& folder,
                                 const std::string& name = {});

std::string PdfText(const std::filesystem::path& pdf);
bool QpdfCheckClean(const std::filesystem::path& pdf);
// The titles of the top-level outline items, as qpdf reads them.
std::vector<std::string> TopLevelOutline(const std::filesystem::path& pdf);

void LoadEngineOnce();

}  // namespace batch_test
