// One conversation with a scanner through SANE, which lies in a library of its own: open a
// device, set its options from the user's choices, read pages (flatbed: one; feeder: until it
// runs empty) into page files. Sessions run on the scan jobs' worker threads.
#pragma once

#include <QString>

#include <functional>
#include <memory>

#include "platform/scanner/ScannerTypes.h"

// What the scanning library (libPelcaroScanner.so, over SANE) offers: one conversation with a
// scanner, as ScannerSession describes it. The library is opened the first time a session is
// made.
namespace platform {

// Told what a probe found as soon as the scanners are listed: the scanners and the chosen one,
// before the chosen one's own choices are read (which a stalled device may never answer).
using ScannersListed = std::function<void(const ScannerDeviceInfo&)>;

class ScannerConnection {
public:
    virtual ~ScannerConnection() = default;
    virtual bool IsAvailable() const = 0;
    virtual ScannerDeviceInfo QueryDeviceInfo(const QString& device, const ScannersListed& onListed) = 0;
    virtual bool Open(const QString& device, QString& errorText) = 0;
    virtual bool ApplySettings(const ScanSettings& settings, QString& errorText) = 0;
    virtual bool ScanPages(const QString& folder, int firstNumber, const std::function<bool()>& isCancelled,
                           const std::function<void(const ScannedPage&)>& onPage, QString& errorText) = 0;
    virtual ScanErrorCode LastError() const = 0;
};

class ScannerLibrary {
public:
    virtual ~ScannerLibrary() = default;
    virtual std::unique_ptr<ScannerConnection> NewConnection() const = 0;
};

constexpr char kScannerLibraryFile[] = "libPelcaroScanner.so";
constexpr char kScannerLibraryEntry[] = "pelcaro_scanner_library_v1";

// The library, opened once; null when it cannot be, with the reason in error (when given).
const ScannerLibrary* LoadScannerLibrary(QString* error = nullptr);

}  // namespace platform

// Without the scanning library, a session finds no scanner and says the library is missing.
class ScannerSession {
public:
    ScannerSession();
    ~ScannerSession();
    ScannerSession(const ScannerSession&) = delete;
    ScannerSession& operator=(const ScannerSession&) = delete;

    bool IsAvailable() const { return connection_ && connection_->IsAvailable(); }
    // The scanners SANE finds and what the chosen one (the first when empty) offers; onListed
    // (when given) hears of the scanners first, once they are listed.
    ScannerDeviceInfo QueryDeviceInfo(const QString& device, const platform::ScannersListed& onListed = {});

    bool Open(const QString& device, QString& errorText);
    bool ApplySettings(const ScanSettings& settings, QString& errorText);
    // Reads pages into "<folder>/page-NNNN.jpg" or ".bmp", numbered from firstNumber, and
    // hands each to onPage. isCancelled is asked between reads; a yes stops the scanner.
    // A feeder that is empty at the first page fails with kScanNoDocuments.
    bool ScanPages(const QString& folder, int firstNumber, const std::function<bool()>& isCancelled,
                   const std::function<void(const ScannedPage&)>& onPage, QString& errorText);
    ScanErrorCode LastError() const;

private:
    bool NoLibrary(QString& errorText) const;

    std::unique_ptr<platform::ScannerConnection> connection_;
    QString libraryError_;
};
