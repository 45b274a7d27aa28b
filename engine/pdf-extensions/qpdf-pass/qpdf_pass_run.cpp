/*
 * Rewrites a PDF from one open FILE into another through qpdf, applying the chosen object stream,
 * unreferenced object and encryption settings. RunQpdfPass maps the input, opens it with the
 * password, configures the writer and then writes, while qpdf's progress reports poll the caller's
 * step function. Errors and cancellation travel as exceptions inside and leave as a PassResult.
 */
#include "pdf-extensions/qpdf-pass/qpdf_pass_run.h"

#include <sys/mman.h>
#include <sys/stat.h>

#include <memory>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFWriter.hh>

#include "pdf-extensions/qpdf-pass/qpdf_security.h"

namespace pdfext {

namespace {

// Not derived from std::exception, so the handler for failures cannot take a cancelled pass for a
// failed one.
struct PassCancelled {};

class StepReporter final : public QPDFWriter::ProgressReporter {
public:
    explicit StepReporter(const std::function<bool()>& step) : step_(step) {}
    void reportProgress(int) override {
        // A progress report returns nothing, so throwing is what ends write() midway; an empty
        // step never cancels.
        if (step_ && !step_())
            throw PassCancelled{};
    }

private:
    const std::function<bool()>& step_;
};

// The input's bytes mapped into memory: qpdf reads a file through many small seeks and
// reads, each a system call, where from memory it reads them directly.
class MappedInput {
public:
    explicit MappedInput(FILE* input) {
        // Bytes still in the stdio buffer must reach the file first, since fstat and mmap see only
        // the descriptor.
        if (std::fflush(input) != 0)
            return;
        const int fd = fileno(input);
        struct stat status {};
        // mmap refuses a length of zero; data_ then stays null and Process reads through the FILE
        // instead.
        if (fd < 0 || fstat(fd, &status) != 0 || status.st_size <= 0)
            return;
        void* mapped = mmap(nullptr, static_cast<size_t>(status.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (mapped == MAP_FAILED)
            return;
        data_ = static_cast<const char*>(mapped);
        size_ = static_cast<size_t>(status.st_size);
    }
    ~MappedInput() {
        if (data_)
            munmap(const_cast<char*>(data_), size_);
    }
    MappedInput(const MappedInput&) = delete;
    MappedInput& operator=(const MappedInput&) = delete;

    const char* Data() const { return data_; }
    size_t Size() const { return size_; }

private:
    const char* data_ = nullptr;
    size_t size_ = 0;
};

void Process(QPDF& pdf, FILE* input, const MappedInput& mapped, const std::string& password) {
    if (mapped.Data()) {
        pdf.processMemoryFile("saved document", mapped.Data(), mapped.Size(), password.c_str());
        return;
    }
    // The stream may stand anywhere after earlier use; the false below leaves closing it to the
    // caller.
    std::rewind(input);
    pdf.processFile("saved document", input, false, password.c_str());
}

void Open(QPDF& pdf, FILE* input, const MappedInput& mapped, const std::string& password) {
    pdf.setSuppressWarnings(true);
    try {
        Process(pdf, input, mapped, password);
    } catch (const QPDFExc& e) {
        // Only a rejected, non-empty password earns a second try, with the empty one; a second
        // failure reaches RunQpdfPass.
        if (e.getErrorCode() != qpdf_e_password || password.empty())
            throw;
        Process(pdf, input, mapped, "");
    }
}

}  // namespace

PassResult RunQpdfPass(FILE* input, FILE* output, const QpdfPassOptions& options, const std::function<bool()>& step) {
    try {
        // The mapping outlives the document, which reads from it until it is written.
        const MappedInput mapped(input);
        QPDF pdf;
        Open(pdf, input, mapped, options.password);
        QPDFWriter writer(pdf);
        writer.setOutputFile("saved document", output, false);
        writer.setObjectStreamMode(options.objectStreams ? qpdf_o_generate : qpdf_o_disable);
        writer.setPreserveUnreferencedObjects(options.keepUnreferenced);
        switch (options.security) {
        case OutputSecurity::kKeep: break;
        case OutputSecurity::kNone: writer.setPreserveEncryption(false); break;
        case OutputSecurity::kStandard:
            if (!ApplyStandardSecurity(writer, options.standard))
                return PassResult::kFailed;
            break;
        case OutputSecurity::kAes256Update:
            if (!ApplyAes256Update(pdf, options.aes256))
                return PassResult::kFailed;
            break;
        }
        writer.registerProgressReporter(std::make_shared<StepReporter>(step));
        writer.write();
        // Buffered bytes can still fail to be written here, on a full disk for example, so the
        // flush decides the result.
        return std::fflush(output) == 0 ? PassResult::kDone : PassResult::kFailed;
    } catch (const PassCancelled&) {
        return PassResult::kCancelled;
    } catch (const std::exception&) {
        return PassResult::kFailed;
    }
}

}  // namespace pdfext
