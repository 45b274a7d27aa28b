/*
 * Builds a multipart form around a local file and streams it through an HttpRequest without
 * loading the whole file. SendMultipartFile prepares the head and closing texts, opens the file to
 * fix the total length, and lets the request pull bytes through FormBodySource::Fill. The source
 * moves through head, file and closing in that order, and its offsets are the only record of how
 * far it got, so one source serves one pass over the body.
 */
#include "cloud/MultipartUpload.h"

#include "IPDF_Progress.h"
#include "cloud/AiServiceContext.h"
#include "cloud/CloudErrors.h"
#include "cloud/HttpRequest.h"

#include <QFile>

#include <algorithm>
#include <cstring>
#include <memory>

namespace cloud {

namespace {

constexpr qint64 kFileChunk = 65536;

// Hands out the head, then the file chunk by chunk, then the closing.
class FormBodySource {
public:
    FormBodySource(std::string head, const QString& filePath, std::string closing, IPDF_Progress* progress)
        : head_(std::move(head)), closing_(std::move(closing)), file_(filePath), progress_(progress) {}

    // Must succeed before Length or Fill is used. The size taken here stays fixed: bytes appended
    // to the file later are not sent, so the body keeps to the announced length.
    bool Open() {
        if (!file_.open(QIODevice::ReadOnly))
            return false;
        fileLength_ = file_.size();
        return true;
    }
    int64_t Length() const { return static_cast<int64_t>(head_.size() + closing_.size()) + fileLength_; }
    bool Cancelled() const { return cancelled_; }

    // Each call serves one part only and may return less than count even when more parts follow.
    // Once the closing is used up it returns 0; a negative result reports a failure.
    long Fill(char* buffer, size_t count) {
        if (headOffset_ < head_.size())
            return Take(head_, headOffset_, buffer, count);
        if (sent_ < fileLength_ || !chunk_.empty())
            return FillFromFile(buffer, count);
        // The last file chunk is reported here, since no further FillFromFile call follows it.
        if (chunkPending_)
            ReportChunk();
        return Take(closing_, closingOffset_, buffer, count);
    }

private:
    static long Take(const std::string& text, size_t& offset, char* buffer, size_t count) {
        const size_t n = std::min(count, text.size() - offset);
        std::memcpy(buffer, text.data() + offset, n);
        offset += n;
        return static_cast<long>(n);
    }

    // Loads a new chunk only when the previous one has been handed out completely, then copies as
    // much of it as the buffer takes. A file of 100000 bytes gives chunks of 65536 and 34464
    // bytes.
    long FillFromFile(char* buffer, size_t count) {
        if (chunk_.empty()) {
            if (chunkPending_)
                ReportChunk();
            chunk_.resize(static_cast<size_t>(std::min(kFileChunk, fileLength_ - sent_)));
            // A short read, as when the file shrank after Open, must end the upload because the
            // announced length can no longer be met.
            if (file_.read(chunk_.data(), static_cast<qint64>(chunk_.size())) != static_cast<qint64>(chunk_.size()))
                return -1;
            chunkOffset_ = 0;
            // Asked once per chunk, before any byte of that chunk is handed out.
            if (progress_ && progress_->IsCancelled()) {
                cancelled_ = true;
                return -1;
            }
        }
        const size_t n = std::min(count, chunk_.size() - chunkOffset_);
        std::memcpy(buffer, chunk_.data() + chunkOffset_, n);
        chunkOffset_ += n;
        if (chunkOffset_ == chunk_.size()) {
            sent_ += static_cast<qint64>(chunk_.size());
            chunk_.clear();
            // The report waits for the next Fill call, as these bytes have only just been copied
            // into the caller's buffer.
            chunkPending_ = true;
        }
        return static_cast<long>(n);
    }

    // sent_ counts whole chunks: for 100000 bytes the positions are 65.536 and then 100. The
    // length check keeps an empty file from dividing by zero.
    void ReportChunk() {
        chunkPending_ = false;
        if (progress_ && fileLength_ > 0)
            progress_->SetPos(
                static_cast<float>(static_cast<double>(sent_) * 100.0 / static_cast<double>(fileLength_)));
    }

    std::string head_;
    std::string closing_;
    QFile file_;
    IPDF_Progress* progress_;
    qint64 fileLength_ = 0;
    size_t headOffset_ = 0;
    size_t closingOffset_ = 0;
    qint64 sent_ = 0;
    std::string chunk_;
    size_t chunkOffset_ = 0;
    bool chunkPending_ = false;
    bool cancelled_ = false;
};

// The line break before a boundary belongs to the delimiter and not to the previous value, so the
// first part goes without it.
std::string FieldPart(const std::string& boundary, const std::string& name, const std::string& value, bool first) {
    return (first ? std::string() : std::string("\r\n")) + "--" + boundary +
           "\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value;
}

}  // namespace

std::string MultipartHead(const MultipartForm& form) {
    std::string head;
    bool first = true;
    for (const auto& [name, value] : form.fields) {
        head += FieldPart(form.boundary, name, value, first);
        first = false;
    }
    head += "\r\n--" + form.boundary + "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"" +
            form.fileName + "\"\r\nContent-Type: " + form.fileContentType + "\r\n\r\n";
    return head;
}

// The leading line break ends the file part without becoming part of the file; the two trailing
// hyphens mark the end of the form.
std::string MultipartClosing(const MultipartForm& form) { return "\r\n--" + form.boundary + "--\r\n"; }

bool IsReadableNonEmptyFile(const QString& filePath) {
    QFile file(filePath);
    return file.open(QIODevice::ReadOnly) && file.size() > 0;
}

bool SendMultipartFile(HttpRequest& request, const MultipartForm& form, const QString& filePath,
                       IPDF_Progress* progress, ErrorOutputs& errors) {
    // Shared ownership lets the callback below be copied, as std::function requires, although the
    // source holds a QFile, which cannot be copied. It also keeps the source alive as long as a
    // callback exists.
    auto source = std::make_shared<FormBodySource>(MultipartHead(form), filePath, MultipartClosing(form), progress);
    if (!source->Open()) {
        errors.SetKind(kCloudFailed);
        return false;
    }
    request.AddHeaders(QStringLiteral("Accept: application/json\r\nContent-Type: multipart/form-data; boundary=") +
                       QString::fromStdString(form.boundary) + QStringLiteral("\r\n"));
    // This check covers the waits between chunks, which Fill does not see. The pointer is captured
    // as it is, so the progress object must outlive the request's use of it.
    if (progress)
        request.SetAbortCheck([progress] { return progress->IsCancelled() != 0; });
    const bool sent = request.SendStreamed(
        source->Length(), [source](char* buffer, size_t count) { return source->Fill(buffer, count); },
        errors.TextOut(), errors.KindOut());
    if (!sent) {
        errors.UseTextOfStoredKind();
        return false;
    }
    return true;
}

}  // namespace cloud
