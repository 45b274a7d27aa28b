// AttachmentManager: the files embedded in one document, listed from its EmbeddedFiles
// name tree and (when asked) its FileAttachment annotations.
//
// The manager works on the document's PDF as it is at each call: a save reads the document
// again from the new file, and the list is then read again from there (it lists the same
// files in the same order).
#pragma once

#include <mupdf/pdf.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "IPDF_AttachmentMgr.h"
#include "core/mupdf_guard.h"

class DocumentImpl;

class AttachmentManager : public IPDF_AttachmentMgr {
public:
    explicit AttachmentManager(DocumentImpl* document) : document_(document) {}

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
        int64_t decodedSize = -1;   // read on first need
        pdf_obj* stream = nullptr;  // borrowed from the document
        pdf_obj* source = nullptr;  // the filespec dictionary, or the annotation
        int pageIndex = -1;
        // Where the entry stands in the document, which a save keeps: its name in the tree,
        // or its place among the file attachments of its page.
        std::u16string treeName;
        int ordinal = 0;
    };

    // The document's PDF now; when it is another one than the list was read from, the list
    // is read again from it first.
    pdf_document* Pdf();
    AttachmentEntry* At(int index);
    void ReadEntries(pdf_document* doc);
    // The entries just read, in the order the earlier ones had (new ones last), so that
    // indexes handed out before a save still name the same files.
    void KeepOrderOf(std::vector<std::unique_ptr<AttachmentEntry>> earlier);
    static void ReadEntry(AttachmentEntry& entry, pdf_obj* dict, bool annotationForm);
    std::string Decoded(AttachmentEntry& entry);
    bool RemoveAnnotation(pdf_document* doc, const AttachmentEntry& entry);
    // The loaded pages that show the page follow the change of its /Annots.
    void TellPages(pdf_obj* pageDict);

    DocumentImpl* document_;
    // The PDF the entries were read from, held so that no later PDF can take its address.
    pdsdk::PdfDocumentPtr readFrom_;
    bool loaded_ = false;
    int includeAnnotations_ = 0;
    std::vector<std::unique_ptr<AttachmentEntry>> entries_;
};
