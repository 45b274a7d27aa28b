// One conversation with a scanner through SANE: open a device, set its options from the
// user's choices, read pages (flatbed: one; feeder: until it runs empty) into page files.
// Sessions run on the scan jobs' worker threads; each holds one reference to SANE's
// process-wide initialisation.
#pragma once

#include "platform/scanner/ScannerSession.h"

class SaneScannerSession final : public platform::ScannerConnection {
public:
    SaneScannerSession();
    ~SaneScannerSession() override;
    SaneScannerSession(const SaneScannerSession&) = delete;
    SaneScannerSession& operator=(const SaneScannerSession&) = delete;

    bool IsAvailable() const override { return initialised_; }
    ScannerDeviceInfo QueryDeviceInfo(const QString& device, const platform::ScannersListed& onListed) override;
    bool Open(const QString& device, QString& errorText) override;
    bool ApplySettings(const ScanSettings& settings, QString& errorText) override;
    bool ScanPages(const QString& folder, int firstNumber, const std::function<bool()>& isCancelled,
                   const std::function<void(const ScannedPage&)>& onPage, QString& errorText) override;
    ScanErrorCode LastError() const override { return lastError_; }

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
