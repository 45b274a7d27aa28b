/*
 * Puts the transfer library behind CurlExchange: Start loads the library, creates a connection
 * from it and hands the request over, and the reading methods forward to that connection. Before a
 * start, or when the library cannot be loaded, there is no connection, and those methods answer
 * with fixed failure values. ReadAll is built on Read, and Failure picks the connection's own
 * failure or the stored one.
 */
#include "cloud/CurlExchange.h"

#include <algorithm>

#include "cloud/HttpLibrary.h"
#include "cloud/HttpRequest.h"
#include "platform/modules/FeatureLibrary.h"

namespace cloud {

const HttpLibrary* LoadHttpLibrary(QString* error) {
    // A function-local static, so the load is tried once per run, and a failed one is remembered
    // and not retried.
    static const platform::LoadedFeatureLibrary loaded =
        platform::LoadFeatureLibrary(kHttpLibraryFile, kHttpLibraryEntry);
    return platform::FeatureInterface<HttpLibrary>(loaded, error);
}

bool UrlOrigin(const std::string& url, std::string& scheme, std::string& host, int& port) {
    const HttpLibrary* library = LoadHttpLibrary();
    return library && library->UrlOrigin(url, scheme, host, port);
}

bool IsSecureOrLoopbackUrl(const std::string& url) {
    const HttpLibrary* library = LoadHttpLibrary();
    return library && library->IsSecureOrLoopbackUrl(url);
}

CurlExchange::CurlExchange() = default;

CurlExchange::~CurlExchange() = default;

bool CurlExchange::Start(ExchangeRequest request) {
    QString error;
    const HttpLibrary* library = LoadHttpLibrary(&error);
    if (!library) {
        // Drops a connection left from an earlier start; otherwise Failure would report that one
        // instead of the reason stored here.
        connection_.reset();
        failure_ = TransportFailure{0, "network unavailable: " + error.toStdString(), false, false};
        return false;
    }
    // The abort check of the thread's scope (HttpRequest.h) stops this exchange too.
    if (const AbortCheck* scope = ThreadAbortScope::Current()) {
        // The request's own check is moved into the new one and may be empty, hence the test
        // before calling it. The scope's check is copied, so the lambda does not depend on the
        // pointer.
        request.abortRequested = [own = std::move(request.abortRequested), scope = *scope] {
            return scope() || (own && own());
        };
    }
    connection_ = library->NewConnection();
    return connection_->Start(std::move(request));
}

bool CurlExchange::ReadStatus(long& status) {
    status = 0;
    return connection_ && connection_->ReadStatus(status);
}

std::string CurlExchange::ContentType() const { return connection_ ? connection_->ContentType() : std::string(); }

int64_t CurlExchange::ContentLength() const { return connection_ ? connection_->ContentLength() : -1; }

std::string CurlExchange::EffectiveUrl() const { return connection_ ? connection_->EffectiveUrl() : std::string(); }

CurlExchange::ReadOutcome CurlExchange::Read(char* buffer, size_t count, size_t& got, int idleMs) {
    got = 0;
    return connection_ ? connection_->Read(buffer, count, got, idleMs) : ReadOutcome::Failed;
}

bool CurlExchange::ReadAll(std::string& out, size_t limit) {
    char buffer[4096];
    // Text already in out counts towards the limit. With out empty and a limit of 5000, the first
    // read asks for at most 4096 bytes and, if filled, the next for 904.
    while (out.size() < limit) {
        size_t got = 0;
        switch (Read(buffer, std::min(sizeof buffer, limit - out.size()), got)) {
        case ReadOutcome::Data: out.append(buffer, got); break;
        case ReadOutcome::End: return true;
        case ReadOutcome::Idle: break;
        case ReadOutcome::Failed: return false;
        }
    }
    // Reaching the limit counts as success, so true does not prove that the body has ended.
    return true;
}

const TransportFailure& CurlExchange::Failure() const { return connection_ ? connection_->Failure() : failure_; }

void CurlExchange::Close() {
    if (connection_)
        connection_->Close();
}

}  // namespace cloud
