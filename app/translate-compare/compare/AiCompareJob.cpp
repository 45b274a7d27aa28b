/*
 * Compares two files through the chat service on a worker thread and gives the outcome to the
 * finish sink through a call posted from that worker. Start copies its input into the job; Work
 * opens both files, cuts their text into parts and sends these one after the other through chat_,
 * merging each reply into the same result. The worker shares cancel_ with the owner's thread, so
 * that flag is atomic, while running_ is changed only in Start and in the posted end.
 */
#include "translate-compare/compare/AiCompareJob.h"

#include "IPDF_Document.h"
#include "base/lang/LanguageLayer.h"
#include "base/resources/CompareStringTable.h"
#include "base/resources/StringTable.h"
#include "cloud/AiChatRequests.h"
#include "document/DocumentPermissions.h"
#include "translate-compare/compare/AiCompareText.h"
#include "translate-compare/compare/CompareDocuments.h"
#include "cloud/HttpRequest.h"

namespace {

bool ProgramChat(cloud::AiServiceContext& context, const QString& prompt, QString& reply, QString& errorText) {
    cloud::AiReplyPayload payload;
    int kind = 0;
    if (!cloud::AiChat(context, prompt, nullptr, payload, &errorText, &kind))
        return false;
    reply = payload.content;
    return true;
}

}  // namespace

AiCompareJob::AiCompareJob(QObject* parent) : QObject(parent), chat_(ProgramChat) {}

AiCompareJob::~AiCompareJob() {
    // With the flag set first, a request that fails because it was aborted counts as cancelled,
    // not as an error. Wait keeps the members alive until Work has stopped using them.
    cancel_.store(true);
    job_.Cancel();
    job_.Wait();
}

bool AiCompareJob::Start(const CompareSource& oldFile, const CompareSource& newFile,
                         const cloud::AiServiceContext& context) {
    if (running_)
        return false;
    cancel_.store(false);
    running_ = true;
    job_.Start(this, [this, oldFile, newFile, context](const BackgroundJob::Control& control) {
        // Closing ends the request under way at once; Cancel lets it answer and stops before
        // the next part.
        const cloud::ThreadAbortScope abortOnClose([&control] { return control.IsCancelled(); });
        // Shared, because the posted call may run after the worker's function has returned and
        // takes the result with it.
        auto result = std::make_shared<AiCompareResult>();
        Work(control, oldFile, newFile, context, *result);
        control.Post([this, result] {
            // The worker is waited for before running_ falls and the sink is called, so a sink
            // that calls Start again finds no job under way.
            job_.Wait();
            running_ = false;
            if (finish_)
                finish_(std::move(*result));
        });
    });
    return true;
}

void AiCompareJob::Cancel() {
    if (running_)
        cancel_.store(true);
}

// The context is a copy because the chat call takes it by non-const reference; what that call
// changes in it stays in force for the later parts.
void AiCompareJob::Work(const BackgroundJob::Control& control, const CompareSource& oldFile,
                        const CompareSource& newFile, cloud::AiServiceContext context, AiCompareResult& result) {
    const auto fail = [&result](unsigned text) {
        result.ok = false;
        result.errorText = LoadLangString(text);
    };
    if (context.baseUrl.isEmpty() || context.token.isEmpty())
        return fail(strings::kCompareSignInFirst);
    std::vector<AiComparePart> parts;
    {
        // The parts hold their own text, so the documents live only in this block and are gone
        // before the requests start.
        EngineDocument oldDocument;
        EngineDocument newDocument;
        if (OpenCompareDocument(oldFile, oldDocument) != kLoadSuccess ||
            OpenCompareDocument(newFile, newDocument) != kLoadSuccess)
            return fail(strings::kAiCompareFailed);
        // The text goes to the service: both files must let their text be copied.
        if (!ReadDocumentPermissions(oldDocument.get(), false).copy ||
            !ReadDocumentPermissions(newDocument.get(), false).copy)
            return fail(strings::kCompareCopyNotAllowed);
        parts = BuildAiCompareParts(oldDocument.get(), newDocument.get());
    }
    if (parts.empty())
        return fail(strings::kAiCompareFailed);
    const int total = static_cast<int>(parts.size());
    const auto report = [this, &control, total](int done) {
        control.Post([this, done, total] {
            if (progress_)
                progress_(done, total);
        });
    };
    report(0);
    bool answered = false;
    int done = 0;
    int readable = 0;
    // Parts come in page order, so a look at the last entry is enough to list a page once:
    // unreadable answers for pages 3, 3 and 4 give two entries.
    std::vector<int> unreadablePages;
    for (const AiComparePart& part : parts) {
        // Seen only between parts: when Cancel comes during the last request and that request
        // still succeeds, the result ends as complete.
        if (cancel_.load()) {
            result.cancelled = true;
            break;
        }
        QString reply;
        QString errorText;
        if (!chat_(context, PromptForPart(part), reply, errorText)) {
            if (cancel_.load()) {
                result.cancelled = true;
            } else {
                result.ok = false;
                result.errorText = errorText.isEmpty() ? LoadLangString(strings::kAiCompareFailed) : errorText;
            }
            break;
        }
        // An answer that holds no result is said as such where its page's summary would be,
        // so it never passes for a page without changes.
        if (ParseAiCompareReply(reply, part.pageIndex, result))
            ++readable;
        else if (unreadablePages.empty() || unreadablePages.back() != part.pageIndex)
            unreadablePages.push_back(part.pageIndex);
        answered = true;
        report(++done);
    }
    // Changes merged from earlier parts stay in the result, but ok is still false.
    if (result.cancelled || !result.errorText.isEmpty())
        return;
    // One readable reply is enough for success: with 1 of 3 read, the pages of the other two are
    // named in the summary; with 0 of 3 the job fails.
    if (answered && readable == 0) {
        result.ok = false;
        result.errorText = LoadLangString(strings::kAiAnswerUnreadable);
        return;
    }
    result.ok = true;
    for (const int page : unreadablePages) {
        if (!result.summary.isEmpty())
            result.summary += QStringLiteral("\r\n");
        result.summary += LoadLangString(strings::kComparePageNumber).arg(page + 1) + QStringLiteral(": ") +
                          LoadLangString(strings::kAiAnswerUnreadable);
    }
    if (!answered && result.summary.isEmpty())
        result.summary = LoadLangString(strings::kCompareNoDifferences);
}
