// One conversation with a scanner through SANE: open a device, set its options from the
// user's choices, read pages (flatbed: one; feeder: until it runs empty) into page files.
// Sessions run on the scan jobs' worker threads; each holds one reference to SANE's
// process-wide initialisation.
#pragma once

#include <QString>

#include <functional>

#include "platform/scanner/ScannerTypes.h"

class ScannerSession {
public:
    ScannerSession();
    ~ScannerSession();
    ScannerSession(const ScannerSession&) = delete;
    ScannerSession& operator=(const ScannerSession&) = delete;

    bool IsAvailable() const { return initialised_; }
    // The scanners SANE finds and what the chosen one (the first when empty) offers.
    ScannerDeviceInfo QueryDeviceInfo(const QString& device);

    bool Open(const QString& device, QString& errorText);
    bool ApplySettings(const ScanSettings& settings, QString& errorText);
    // Reads pages into "<folder>/page-NNNN.jpg" or ".bmp", numbered from firstNumber, and
    // hands each to onPage. isCancelled is asked between reads; a yes stops the scanner.
    // A feeder that is empty at the first page fails with kScanNoDocuments.
    bool ScanPages(const QString& folder, int firstNumber, const std::function<bool()>& isCancelled,
                   const std::function<void(const ScannedPage&)>& onPage, QString& errorText);
    ScanErrorCode LastError() const { return lastError_; }

private:
    struct Frame;
    bool ReadPage(Frame& frame, const std::function<bool()>& isCancelled, QString& errorText);
    bool StorePage(const Frame& frame, const QString& path, ScannedPage& page);
    bool Fail(ScanErrorCode code, const QString& text, QString& errorText);

    bool initialised_ = false;
    void* handle_ = nullptr;
    ScanSettings settings_;
    bool feeder_ = false;
    ScanErrorCode lastError_ = kScanNoError;
};
