#include "panels/search/AdvancedSearchWorker.h"

#include <algorithm>
#include <chrono>
#include <memory>

#include "IPDF_Document.h"
#include "panels/search/PdfFolderScan.h"
#include "pdsdk.h"
#include "security/UnlockPromptLoop.h"
#include "view/find/FindSearch.h"
#include "base/values/SecretWipe.h"
#include "base/engine/EngineHandle.h"

namespace {

constexpr auto kStopCheck = std::chrono::milliseconds(50);


}  // namespace

void PendingPassword::Give(std::optional<std::string> password) {
    {
        std::lock_guard lock(mutex_);
        password_ = std::move(password);
        done_ = true;
    }
    given_.notify_all();
}

std::optional<std::string> PendingPassword::Wait(const std::atomic<bool>& stop) {
    std::unique_lock lock(mutex_);
    while (!done_ && !stop.load())
        given_.wait_for(lock, kStopCheck);
    if (!done_ || stop.load())
        return std::nullopt;
    return std::move(password_);
}

AdvancedSearchWorker::AdvancedSearchWorker(std::vector<AdvancedSearchSource> sources, std::filesystem::path folder,
                                           FindQuery query, Sinks sinks)
    : sources_(std::move(sources)), folder_(std::move(folder)), query_(std::move(query)), sinks_(std::move(sinks)) {
    thread_ = std::thread([this] { Run(); });
}

AdvancedSearchWorker::~AdvancedSearchWorker() {
    Stop();
    if (thread_.joinable())
        thread_.join();
}

void AdvancedSearchWorker::Run() {
    // Only hits leave this thread: its engine context need not be shared with the windows.
    PDSDK_UseOwnThreadContext();
    for (const AdvancedSearchSource& source : sources_) {
        if (stop_.load())
            return;
        SearchFile(source);
    }
    if (!folder_.empty()) {
        for (const std::filesystem::path& file : PdfFilesUnder(folder_, stop_)) {
            if (stop_.load())
                return;
            SearchFile(AdvancedSearchSource{file, {}, QString::fromStdU16String(file.u16string())});
        }
    }
    if (!stop_.load() && sinks_.finished)
        sinks_.finished();
}

void AdvancedSearchWorker::SearchFile(const AdvancedSearchSource& source) {
    EngineDocument document(PDSDK_NewDocument());
    if (!document || query_.text.empty())
        return;
    const std::u16string file = source.file.u16string();
    int loaded = document->LoadFromFileW(file.c_str(), 0);
    if (loaded == kLoadPassword && !source.password.empty()) {
        document->SetPassword(source.password.c_str());
        loaded = document->LoadFromFileW(file.c_str(), 0);
    }
    if (loaded == kLoadPassword && !stop_.load()) {
        const PasswordAsker ask = [&](int attempt) -> std::optional<QByteArray> {
            std::optional<std::string> typed =
                sinks_.askPassword && !stop_.load() ? sinks_.askPassword(source.shownPath, attempt > 0, stop_)
                                                    : std::nullopt;
            if (!typed)
                return std::nullopt;
            QByteArray utf8 = QByteArray::fromStdString(*typed);
            WipeSecret(*typed);
            return utf8;
        };
        loaded = RunUnlockPromptLoop(ask, [&](const QByteArray& utf8) {
            document->SetPassword(utf8.constData());
            return document->LoadFromFileW(file.c_str(), 0);
        });
    }
    if (loaded != kLoadSuccess)
        return;
    ++documents_;
    if (sinks_.documentOpened)
        sinks_.documentOpened(documents_);
    const int count = document->GetPageCount();
    for (int index = 0; index < count && !stop_.load(); ++index) {
        FindSearch::SearchPage(*document, index, query_, 0, stop_, [&](FindHit hit) {
            if (sinks_.hit)
                sinks_.hit(source.shownPath, std::move(hit));
        });
    }
}
