// CombinerImpl: joins PDF files and images into one new document, in the order they
// are appended, and gives it an outline of one item per input.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "IPDF_Combiner.h"
#include "IPDF_Document.h"
#include "document-tools/combine_input.h"
#include "document-tools/document_tool_host.h"

class CombinerImpl : public IPDF_Combiner {
public:
    // The host must outlive the combiner.
    explicit CombinerImpl(const DocumentToolHost& host) : host_(host) {}

    void Release() override { delete this; }
    void SetImageResolution(int horizontalDpi, int verticalDpi) override;
    int AddFile(const char16_t* path, const char16_t* title, const char* password) override;
    int AddFileUtf8(const char* path, const char* title, const char* password) override;
    int AppendInput(const char16_t* path, const char16_t* title, const char* password) override;
    int MergeOutlines(int mode) override;
    IPDF_Document* GetDocument() override { return document_.get(); }
    IPDF_Document* DetachDocument() override { return document_.release(); }

private:
    // The combined document, made empty on first use; null when it cannot be made.
    pdf_document* CombinedPdf();
    // Opens the PDF (with the password when it asks for one) and appends its pages to combined.
    int AppendPdf(pdf_document* combined, const std::u16string& path, const char* password);

    const DocumentToolHost& host_;
    std::unique_ptr<IPDF_Document> document_;
    std::vector<std::unique_ptr<CombineInputEntry>> entries_;
    int horizontalDpi_ = 96;
    int verticalDpi_ = 96;
};
