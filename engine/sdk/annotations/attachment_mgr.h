// CPDSDK_AttachmentMgr: the files embedded in one document, listed from its EmbeddedFiles
// name tree and (when asked) its FileAttachment annotations.
#pragma once

#include <mupdf/pdf.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "IPDF_AttachmentMgr.h"

class CPDSDK_AttachmentMgr : public IPDF_AttachmentMgr {
public:
    explicit CPDSDK_AttachmentMgr(pdf_document* doc) : doc_(doc) {}

    void Release() override { delete this; }
    int Load(int includeAnnotations) override;
    const char16_t* GetFileName(int index) override;
    const char16_t* GetDescription(int index) override;
    const char16_t* GetCreationDate(int index) override;
    const char16_t* GetModDate(int index) override;
    int64_t GetSize(int index) override;
    int GetData(int index, uint8_t* buffer, int count) override;
    int IsDocumentLevel(int index) override;
    int GetPageIndex(int index) override;
    int Remove(int index) override;
    int Add(const char16_t* path, const char16_t* description, const char* creationDate, const char* modDate) override;
    int SetDescription(int index, const char16_t* description) override;

    // The MIME type of a file extension (without its dot); "text/plain" for unknown ones.
    static const char* GetMimeType(const std::string& extension);

private:
    struct AttachmentEntry {
        std::u16string fileName;  // a safe base name
        std::u16string description;
        std::u16string creationDate;
        std::u16string modDate;
        int64_t declaredSize = 0;
        int64_t decodedSize = -1;  // read on first need
        pdf_obj* stream = nullptr;  // borrowed from the document
        pdf_obj* source = nullptr;  // the filespec dictionary, or the annotation
        int pageIndex = -1;
    };

    AttachmentEntry* At(int index);
    void Clear() { entries_.clear(); }
    static void ReadEntry(AttachmentEntry& entry, pdf_obj* dict, bool annotationForm);
    std::string Decoded(AttachmentEntry& entry);
    bool RemoveAnnotation(const AttachmentEntry& entry);

    pdf_document* doc_;
    std::vector<std::unique_ptr<AttachmentEntry>> entries_;
};
