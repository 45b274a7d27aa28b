/*
 * Runs the whole pass: opens the input, sets up the writer, applies the security choice and
 * writes, turning each exception caught on the way into a PassResult. Cancelling travels as an
 * exception too, thrown from the progress reporter through libqpdf's write.
 */
#include "pdf-extensions/qpdf_pass.h"

#include <memory>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFWriter.hh>

namespace pdfext {

namespace {

// Not derived from std::exception, so the handler for failures cannot take a cancelled pass for a
// failed one.
struct PassCancelled {};

class StepReporter final : public QPDFWriter::ProgressReporter {
public:
    explicit StepReporter(const std::function<bool()>& step) : step_(step) {}
    void reportProgress(int) override {
        if (step_ && !step_())
            throw PassCancelled{};
    }

private:
    // A reference, not a copy: the function must live until the write ends.
    const std::function<bool()>& step_;
};

void Open(QPDF& pdf, FILE* input, const std::string& password) {
    pdf.setSuppressWarnings(true);
    std::rewind(input);
    try {
        pdf.processFile("saved document", input, false, password.c_str());
    } catch (const QPDFExc& e) {
        // A refused password gets a second try with the empty one, which opens a file that needs
        // no password to read. The first try moved the file position, hence the new rewind.
        if (e.getErrorCode() != qpdf_e_password || password.empty())
            throw;
        std::rewind(input);
        pdf.processFile("saved document", input, false, "");
    }
}

}  // namespace

PassResult RunQpdfPass(FILE* input, FILE* output, const QpdfPassOptions& options, const std::function<bool()>& step) {
    try {
        QPDF pdf;
        Open(pdf, input, options.password);
        QPDFWriter writer(pdf);
        writer.setOutputFile("saved document", output, false);
        writer.setObjectStreamMode(options.objectStreams ? qpdf_o_generate : qpdf_o_disable);
        writer.setPreserveUnreferencedObjects(options.keepUnreferenced);
        switch (options.security) {
            case OutputSecurity::kKeep:
                break;
            case OutputSecurity::kNone:
                writer.setPreserveEncryption(false);
                break;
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
        // Buffered bytes may still fail to reach the disk, so the pass counts as done only after
        // the flush.
        return std::fflush(output) == 0 ? PassResult::kDone : PassResult::kFailed;
    } catch (const PassCancelled&) {
        return PassResult::kCancelled;
    } catch (const std::exception&) {
        return PassResult::kFailed;
    }
}

}  // namespace pdfext
