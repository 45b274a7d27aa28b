// One cloud conversion as the progress dialog's worker runs it: upload, poll until the job
// ends, download the result beside the source. It runs on the worker thread and tells the
// caller what happens through ConversionEvents, from that thread.
#pragma once

#include <QString>

#include <chrono>

class IConvertService;

namespace convert {

class CancelSignal;

enum class ConversionStage : int { kPreparing = -1, kUpload = 0, kConverting = 1, kDownload = 2 };

struct ConversionOutcome {
    QString outputPath;  // the written result; empty when there is none
    QString errorText;   // shown to the user when not empty
};

class ConversionEvents {
public:
    virtual ~ConversionEvents() = default;
    virtual void StageChanged(ConversionStage stage) = 0;
    // The bar's position, 0..100.
    virtual void ProgressChanged(int position) = 0;
    // The last call; not made when the job was cancelled.
    virtual void Finished(const ConversionOutcome& outcome) = 0;
};

struct ConversionRequest {
    int kind = -1;
    QString sourcePath;
    QString password;
    std::chrono::milliseconds pollInterval{1000};
};

// Bar position for a stage's own percentage: upload 0..30, conversion 31..71, download
// 71..100.
int StageBarPosition(ConversionStage stage, float percent);

// service may be null (no conversion service: the job fails at once).
void RunCloudConversion(IConvertService* service, const ConversionRequest& request, CancelSignal& cancel,
                        ConversionEvents& events);

}  // namespace convert
