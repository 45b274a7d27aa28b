// The signer: digital signature fields signed by the caller's callback, and hand signatures
// (a picture made into a one-page signature document, placed on pages as a fill-and-sign
// object). Made by PDSDK_CreateSigner; the caller ends it with Release.
#pragma once

#include <cstdint>

class IPDF_Document;
class IPDF_Page;
class IPDF_PageObject;

// Digest selectors the engine passes to IPDF_SignCallback::Sign: any value other than
// SHA-1 and MD5 asks for SHA-256. The engine asks for SHA-256.
enum PDSDK_SignDigest : int {
    kSignDigestSha1 = 0,
    kSignDigestSha256 = 2,
    kSignDigestMd5 = 3,
};

// Results of IPDF_Signer::Sign.
enum PDSDK_SignResult : int {
    kSignDone = 0,
    kSignNoInfoOrCallback = 1,
    // No page, or a rectangle of no width or no height.
    kSignNoPage = 2,
    kSignNoDocument = 3,
    // The document could not be written out.
    kSignWriteFailed = 4,
    // The written file could not be read back or signed, the signature did not fit its
    // room, or the output could not be put in place.
    kSignFailed = 5,
};

// Made by the caller; the engine never sees keys. The caller owns it and keeps it alive until
// IPDF_Signer::Sign returns.
class IPDF_SignCallback {
public:
    // The largest signature, in bytes, Sign will hand back (both arguments are 0); 0 asks
    // for the default room of 4096 bytes.
    virtual int GetSignatureSize(int reserved1, int reserved2) = 0;
    // Signs length bytes of data (the signed byte ranges of the file, joined) with the
    // digest the selector names (PDSDK_SignDigest), and hands out a DER-encoded PKCS#7 (CMS)
    // signature, detached when detached is nonzero, in a buffer allocated with malloc, which
    // the engine frees. Answers 0 on success; on failure it hands out no buffer.
    virtual int Sign(int digest, const uint8_t* data, int length, uint8_t** signature, int* signatureLength,
                     int detached) = 0;

protected:
    ~IPDF_SignCallback() = default;
};

class IPDF_Signer {
public:
    virtual void Release() = 0;
    // Makes document, which must hold nothing yet, a one-page document showing the picture in
    // the image file, with a soft mask that makes its light background transparent (a picture
    // with transparency of its own keeps it). Answers 1, or 0 when the file cannot be read.
    virtual int PrepareDocument(const char16_t* imagePath, IPDF_Document* document) = 0;
    virtual int PrepareDocumentUtf8(const char* imagePath, IPDF_Document* document) = 0;
    // Places the first picture of the signature document's first page on page, covering
    // width x height points from (x, y), as a fill-and-sign object; the object belongs to
    // the page. Null, with the page unchanged, when there is no picture to place.
    virtual IPDF_PageObject* AddFillSignObject(IPDF_Page* page, float x, float y, int width, int height,
                                               IPDF_Document* signatureDocument) = 0;
    // Name, location, three texts kept for the caller, reason, and the path of the picture
    // the signature field shows (empty for none). Null stands for empty.
    virtual void SetSignInfo(const char16_t* name, const char16_t* location, const char16_t* text3,
                             const char16_t* text4, const char16_t* text5, const char16_t* reason,
                             const char16_t* imagePath) = 0;
    // The setters below keep their value only once SetSignInfo was called.
    virtual void SetInfoScale(float scale) = 0;
    virtual void SetInfoFlag1(int flag) = 0;
    virtual void SetInfoFlag2(int flag) = 0;
    virtual void SetInfoFlag3(int flag) = 0;
    // Above 0 the signature certifies the document with this DocMDP permission.
    virtual void SetDocMDPPermission(int permission) = 0;
    virtual void SetSignCallback(IPDF_SignCallback* callback) = 0;
    virtual int Reserved() = 0;
    // Signs the page's unsigned signature field over the rectangle (each side within half a
    // point; a widget that is itself the field), or a new field added over it, and writes the
    // document, signed, to outputPath, as an update appended to the document's file. Answers a
    // PDSDK_SignResult; on failure the document and the output are as they were.
    virtual int Sign(IPDF_Page* page, float left, float bottom, float right, float top, const char16_t* outputPath) = 0;
    virtual ~IPDF_Signer() = default;
};
