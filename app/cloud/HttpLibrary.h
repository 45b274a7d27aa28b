// What the transfer library (libPelcaroHttp.so, over libcurl) offers: the exchanges and URL
// readings CurlExchange.h describes. The library is opened the first time either is asked
// for, from beside the program's platform library (platform/modules/FeatureLibrary.h).
#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "cloud/CurlExchange.h"

namespace cloud {

// One exchange, as CurlExchange describes it.
class ExchangeConnection {
public:
    virtual ~ExchangeConnection() = default;
    virtual bool Start(ExchangeRequest request) = 0;
    virtual bool ReadStatus(long& status) = 0;
    virtual std::string ContentType() const = 0;
    virtual int64_t ContentLength() const = 0;
    virtual std::string EffectiveUrl() const = 0;
    virtual ExchangeReadOutcome Read(char* buffer, size_t count, size_t& got, int idleMs) = 0;
    virtual const TransportFailure& Failure() const = 0;
    // Ends the exchange; its failure stays.
    virtual void Close() = 0;
};

class HttpLibrary {
public:
    virtual ~HttpLibrary() = default;
    virtual std::unique_ptr<ExchangeConnection> NewConnection() const = 0;
    virtual bool UrlOrigin(const std::string& url, std::string& scheme, std::string& host, int& port) const = 0;
    virtual bool IsSecureOrLoopbackUrl(const std::string& url) const = 0;
};

inline constexpr char kHttpLibraryFile[] = "libPelcaroHttp.so";
inline constexpr char kHttpLibraryEntry[] = "pelcaro_http_library_v1";

// The library, opened once; null when it cannot be, with the reason in error (when given).
const HttpLibrary* LoadHttpLibrary(QString* error = nullptr);

}  // namespace cloud
