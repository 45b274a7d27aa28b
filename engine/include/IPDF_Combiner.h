// Joining PDF files and images into one new document, with an outline of one item per input.
#pragma once

#include <cstdint>

class IPDF_Document;

class IPDF_Combiner {
public:
    virtual void Release() = 0;
    // The resolution of image inputs appended afterwards (96 x 96 dpi until set); inputs
    // appended at 0 dpi or less are refused.
    virtual void SetImageResolution(int horizontalDpi, int verticalDpi) = 0;
    // As AppendInput.
    virtual int AddFile(const char16_t* path, const char16_t* title, const char* password) = 0;
    // As AppendInput, with the path and title in UTF-8.
    virtual int AddFileUtf8(const char* path, const char* title, const char* password) = 0;
    // Appends the pages of a PDF file (pdf) or one page per image file (jpg, jpeg, png, bmp,
    // tiff, gif), chosen by the extension. 0 when accepted; -1 for an extension that is
    // missing or not handled, or an image that cannot be read; for a PDF that cannot be
    // opened, the load result (kLoadCannotOpen, kLoadNotPdf, kLoadPassword,
    // kLoadUnsupportedSecurity). Nothing is added unless the answer is 0. The password is
    // kept in memory only, until the combiner ends, to read the file's outline again.
    virtual int AppendInput(const char16_t* path, const char16_t* title, const char* password) = 0;
    // Mode 1 gives the combined document an outline item per input, titled with the input's
    // title (its file name without extension when the title is empty), with each PDF's own
    // outline under it; any other mode does nothing. 1 when done, 0 without a document.
    virtual int MergeOutlines(int mode) = 0;
    // The combined document, still the combiner's; null before the first accepted input.
    virtual IPDF_Document* GetDocument() = 0;
    // The combined document, now the caller's (PDSDK_ReleaseDocument ends it); the combiner
    // holds none afterwards.
    virtual IPDF_Document* DetachDocument() = 0;
    virtual ~IPDF_Combiner() = default;
};
