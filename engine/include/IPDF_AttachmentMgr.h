// The files embedded in a document: the values of its EmbeddedFiles name tree and the files
// of its FileAttachment annotations. Made by PDSDK_CreateAttachmentMgr; released before the
// document closes.
#pragma once

#include <cstdint>

class IPDF_AttachmentMgr {
public:
    virtual void Release() = 0;
    // Reads the document's attachments anew (with the annotations' files when the flag is
    // set) and answers their count.
    virtual int Load(int includeAnnotations) = 0;
    // Strings belong to the manager until the entry is removed or the list is loaded again;
    // an index out of range answers an empty string.
    virtual const char16_t* GetFileName(int index) = 0;
    virtual const char16_t* GetDescription(int index) = 0;
    virtual const char16_t* GetCreationDate(int index) = 0;
    virtual const char16_t* GetModDate(int index) = 0;
    // The declared size; GetData with a null buffer answers the real length.
    virtual int64_t GetSize(int index) = 0;
    // Copies at most count decoded bytes and answers the number copied; with a null buffer
    // answers the decoded length.
    virtual int GetData(int index, uint8_t* buffer, int count) = 0;
    virtual int IsDocumentLevel(int index) = 0;
    virtual int GetPageIndex(int index) = 0;
    // Takes the file out of the document: a document-level file leaves the name tree, a
    // file annotation leaves its page; a save with garbage collection then drops the file.
    virtual int Remove(int index) = 0;
    // Embeds the file at a UTF-16 path; answers the new entry's index, 0 on failure.
    virtual int Add(const char16_t* path, const char16_t* description, const char* creationDate,
                    const char* modDate) = 0;
    virtual int SetDescription(int index, const char16_t* description) = 0;
    virtual ~IPDF_AttachmentMgr() = default;
};
