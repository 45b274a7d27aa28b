// OptimizerImpl: the checks of Audit and Optimize, the order of the passes and the
// share of the progress range each pass reports in. It keeps nothing between calls.
#pragma once

#include "IPDF_Optimizer.h"
#include "document-tools/document_tool_host.h"

class OptimizerImpl : public IPDF_Optimizer {
public:
    // The host must outlive the optimizer.
    explicit OptimizerImpl(const DocumentToolHost& host) : host_(host) {}

    void Release() override { delete this; }
    int Audit(IPDF_Document* document, const PdfOptimizeOptions* options, PdfOptimizeResult* result,
              const PdfProgressHook* progress) override;
    int Optimize(IPDF_Document* document, const PdfOptimizeOptions* options, PdfOptimizeResult* result,
                 const PdfProgressHook* progress) override;

private:
    int Run(IPDF_Document* document, const PdfOptimizeOptions* options, PdfOptimizeResult* result,
            const PdfProgressHook* progress, bool apply);

    const DocumentToolHost& host_;
};
