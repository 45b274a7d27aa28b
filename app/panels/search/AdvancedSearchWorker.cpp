/*
 * Runs a search on a background thread and posts what it finds to the receiver's thread. The job
 * starts on construction: Run takes the sources in order, then the folder's files, and SearchFile
 * opens each one, unlocks it if needed and searches it page by page. Only passwords travel the
 * other way, through a PendingPassword that the waiting worker shares with the posted question.
 * The cancel flag is tested between files, between pages and during that wait.
 */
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

// Setting the stop flag does not signal given_, so a waiting worker wakes at this interval to look
// at the flag.
constexpr auto kStopCheck = std::chrono::milliseconds(50);

}  // namespace

void PendingPassword::Give(std::optional<std::string> password) {
    {
        std::lock_guard lock(mutex_);
        password_ = std::move(password);
        // Kept apart from password_, because nullopt is a valid answer too: the user gave none.
        done_ = true;
    }
    given_.notify_all();
}

std::optional<std::string> PendingPassword::Wait(const std::atomic<bool>& stop) {
    std::unique_lock lock(mutex_);
    while (!done_ && !stop.load())
        given_.wait_for(lock, kStopCheck);
    // A stop wins even over an answer that has already arrived.
    if (!done_ || stop.load())
        return std::nullopt;
    return std::move(password_);
}

AdvancedSearchWorker::AdvancedSearchWorker(std::vector<AdvancedSearchSource> sources, std::filesystem::path folder,
                                           FindQuery query, Sinks sinks, QObject* receiver)
    : sources_(std::move(sources)), folder_(std::move(folder)), query_(std::move(query)), sinks_(std::move(sinks)) {
    // Started in the body, when every member Run reads from the other thread has been constructed.
    job_.Start(receiver, [this](const BackgroundJob::Control& control) { Run(control); });
}

void AdvancedSearchWorker::Run(const BackgroundJob::Control& control) {
    const std::atomic<bool>& stop = control.CancelFlag();
    // Only hits leave this thread: its engine context need not be shared with the windows.
    PDSDK_UseOwnThreadContext();
    for (const AdvancedSearchSource& source : sources_) {
        if (stop.load())
            return;
        SearchFile(source, control);
    }
    if (!folder_.empty()) {
        for (const std::filesystem::path& file : PdfFilesUnder(folder_, stop)) {
            if (stop.load())
                return;
            // Files from the folder carry no password, so a locked one leads straight to the
            // prompt.
            SearchFile(AdvancedSearchSource{file, {}, QString::fromStdU16String(file.u16string())}, control);
        }
    }
    if (sinks_.finished)
        control.Post(sinks_.finished);
}

std::optional<std::string> AdvancedSearchWorker::AskPassword(const QString& path, bool wrongBefore,
                                                             const BackgroundJob::Control& control) const {
    // The prompt runs on the receiver's thread while the worker waits for its answer, or for
    // the search to be stopped (a stopped search's question is never asked).
    auto pending = std::make_shared<PendingPassword>();
    control.Post([ask = sinks_.askPassword, path, wrongBefore, pending] { pending->Give(ask(path, wrongBefore)); });
    return pending->Wait(control.CancelFlag());
}

void AdvancedSearchWorker::SearchFile(const AdvancedSearchSource& source, const BackgroundJob::Control& control) {
    const std::atomic<bool>& stop = control.CancelFlag();
    EngineDocument document(PDSDK_NewDocument());
    if (!document || query_.text.empty())
        return;
    const std::u16string file = source.file.u16string();
    int loaded = document->LoadFromFileW(file.c_str(), 0);
    // A failed stored password is not counted as an attempt: the first question still has
    // wrongBefore false.
    if (loaded == kLoadPassword && !source.password.empty()) {
        document->SetPassword(source.password.c_str());
        loaded = document->LoadFromFileW(file.c_str(), 0);
    }
    if (loaded == kLoadPassword && !stop.load()) {
        const PasswordAsker ask = [&](int attempt) -> std::optional<QByteArray> {
            std::optional<std::string> typed =
                sinks_.askPassword && !stop.load() ? AskPassword(source.shownPath, attempt > 0, control) : std::nullopt;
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
    // A file that cannot be opened is passed over without a message and gets no number.
    if (loaded != kLoadSuccess)
        return;
    ++documents_;
    // The number is copied into the call, since the worker may have moved on to another document
    // before it runs.
    if (sinks_.documentOpened)
        control.Post([opened = sinks_.documentOpened, documents = documents_] { opened(documents); });
    const int count = document->GetPageCount();
    for (int index = 0; index < count && !stop.load(); ++index) {
        FindSearch::SearchPage(*document, index, query_, stop, [&](FindHit hit) {
            // The path is copied because a folder file's source is a temporary that may be gone
            // when the call runs. The lambda is mutable so that the hit can be moved out of it.
            if (sinks_.hit)
                control.Post([found = sinks_.hit, path = source.shownPath, hit = std::move(hit)]() mutable {
                    found(path, std::move(hit));
                });
        });
    }
}
