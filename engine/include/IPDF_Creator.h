// Writing a document to a file, with optional new security.
#pragma once

#include <cstdint>

#include "IPDF_Progress.h"

class IPDF_Document;

// Writer flags given to IPDF_Creator::Attach.
enum PDSDK_CreatorFlags : uint32_t {
    kCreatorIncremental = 1,
    kCreatorProgressive = 4,
    kCreatorObjectStreams = 8,
};

// Results of IPDF_Creator::SaveToFile and SaveToFileW.
enum PDSDK_SaveResult : int {
    kSaveFailed = 0,     // nothing was written; the target is as it was
    kSaveDone = 1,       // the target holds the complete new file
    kSaveCancelled = 2,  // the progress object cancelled; the target is as it was
};

// Cipher codes of PDSDK_StandardSecurityInfo.
enum PDSDK_Cipher : int32_t {
    kCipherRc4 = 1,
    kCipherAes = 2,
    kCipherAesRevision6 = 3,
};

struct PDSDK_StandardSecurityInfo {
    int32_t permissions;        // the P value
    const char* ownerPassword;  // may be null
    const char* userPassword;   // may be null
    int32_t cipher;             // PDSDK_Cipher
    int32_t keyLength;          // bytes, 5 to 32
    int32_t encryptMetadata;    // nonzero: the XMP metadata is encrypted too
};

class IPDF_Creator {
public:
    virtual void Release() = 0;
    // Nonzero when the document can be written.
    virtual int Attach(IPDF_Document* document, uint32_t flags) = 0;
    // Both answer a PDSDK_SaveResult. The file is written beside the target and renamed over
    // it only once complete; saving over the document's own file rebinds the document to it.
    virtual int SaveToFile(const char* path, IPDF_PauseHandler* pause, IPDF_Progress* progress) = 0;
    virtual int SaveToFileW(const char16_t* path, IPDF_PauseHandler* pause, IPDF_Progress* progress) = 0;
    virtual int SetStandardSecurity(PDSDK_StandardSecurityInfo info) = 0;
    virtual int SetAES256Security(int32_t permissions, const char* ownerPassword, const char* userPassword, int unused1,
                                  int unused2, int encryptMetadata) = 0;
    virtual int RemoveSecurity() = 0;
    // Nonzero when SaveToFile, with the flags and security given so far, appends an update
    // after the bytes the document was read from, which stay as they are (a signature over
    // them stays valid); zero when it writes the file anew. Only kCreatorIncremental appends,
    // and only to a file that was read whole, keeping its security.
    virtual int AppendsUpdate() = 0;
    virtual ~IPDF_Creator() = default;
    // Why the last SaveToFile failed, as an errno value: ENOSPC when the disk is full, EROFS
    // when it is read-only, EACCES when the file or its folder may not be written; 0 when it
    // failed for another reason or did not fail.
    virtual int SaveError() = 0;
};
