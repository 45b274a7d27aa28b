// One PDF inside the engine: made with blank pages, or loaded from a file or memory.
#pragma once

#include "pdsdk_types.h"

class IPDF_Page;
class IPDF_Font;
class IPDF_PageOrganizer;
class IPDF_PageDesigner;
class IPDF_BookmarkTree;

// The numeric fields of a font description followed by a face name of 32 units.
struct PDSDK_LogFontA {
    int32_t lfHeight;
    int32_t lfWidth;
    int32_t lfEscapement;
    int32_t lfOrientation;
    int32_t lfWeight;
    uint8_t lfItalic;
    uint8_t lfUnderline;
    uint8_t lfStrikeOut;
    uint8_t lfCharSet;
    uint8_t lfOutPrecision;
    uint8_t lfClipPrecision;
    uint8_t lfQuality;
    uint8_t lfPitchAndFamily;
    char lfFaceName[32];
};

struct PDSDK_LogFontW {
    int32_t lfHeight;
    int32_t lfWidth;
    int32_t lfEscapement;
    int32_t lfOrientation;
    int32_t lfWeight;
    uint8_t lfItalic;
    uint8_t lfUnderline;
    uint8_t lfStrikeOut;
    uint8_t lfCharSet;
    uint8_t lfOutPrecision;
    uint8_t lfClipPrecision;
    uint8_t lfQuality;
    uint8_t lfPitchAndFamily;
    char16_t lfFaceName[32];
};

// Anything that can name a font face.
class IPDF_FaceNameSource {
public:
    virtual const char16_t* GetFaceName() const = 0;
    virtual ~IPDF_FaceNameSource() = default;
};

class IPDF_Document {
public:
    virtual int CreateNew(float width, float height, int pageCount) = 0;
    // The memory must stay valid and unchanged until the document is destroyed.
    virtual int LoadFromMemory(const void* data, uint32_t size) = 0;
    virtual int LoadFromFile(const char* path, int reparse) = 0;
    virtual int LoadFromFileW(const char16_t* path, int reparse) = 0;
    virtual void Close(int keepPdf) = 0;
    virtual void SetPassword(const char* password) = 0;
    virtual int GetPageCount() = 0;
    virtual IPDF_Page* LoadPage(int index) = 0;
    virtual void GetPageSizes(int count, float* widths, float* heights) = 0;
    virtual IPDF_Page* LoadPageByDict(PDSDK_Object* pageDict) = 0;
    virtual int CountFonts() = 0;
    // The base font name (at most 32 units, unterminated when it fills them), whether the font
    // carries its own program (1 or 0) and its type code (1 Type1, 2 TrueType; left alone for
    // other types). number, alternateName and number2 are left as the caller set them.
    virtual void GetFontInfo(int index, char16_t* name, intptr_t* embedded, int32_t* typeCode, int32_t* number,
                             char16_t* alternateName, int32_t* number2) = 0;
    virtual IPDF_Font* AddStandardFont(const char* name, int encoding) = 0;
    virtual IPDF_Font* LoadFontFromFile(const char* path, int charset, int vertical) = 0;
    virtual IPDF_Font* LoadFontFromFileW(const char16_t* path, int charset, int vertical) = 0;
    virtual IPDF_Font* AddSystemFontA(const PDSDK_LogFontA* font, int vertical, int translateName) = 0;
    virtual IPDF_Font* AddSystemFontW(const PDSDK_LogFontW* font, int vertical, int translateName) = 0;
    virtual IPDF_Font* AddFontFromNamedObject(const IPDF_FaceNameSource* source, int charset) = 0;
    virtual IPDF_Font* AddFontByNameCharset(const char* faceName, int charset, int vertical) = 0;
    virtual int IsOwner() = 0;
    virtual uint32_t GetPermissions() = 0;
    virtual int IsEncrypted() = 0;
    virtual int ReservedA() = 0;
    virtual int CheckPassword(const uint8_t* password, uint32_t length, int owner) = 0;
    virtual int GetCryptInfo(int* cipher, const uint8_t** key, int* keyLength) = 0;
    virtual int IsMetadataEncrypted() = 0;
    virtual IPDF_PageOrganizer* CreatePageOrganizer() = 0;
    virtual IPDF_PageDesigner* CreatePageDesigner() = 0;
    virtual IPDF_BookmarkTree* CreateBookmarkTree() = 0;
    virtual const char* GetTitle() = 0;
    virtual const char* GetAuthor() = 0;
    virtual const char* GetCreator() = 0;
    virtual const char* GetCreationDate() = 0;
    virtual const char* GetModDate() = 0;
    virtual const char* GetSubject() = 0;
    virtual const char* GetProducer() = 0;
    virtual int CountSignatureFields() = 0;
    // Unlike the other operations, the two signature reads answer 0 when they filled their
    // outputs and 1 when they did not. GetSignatureInfo zeroes the record first.
    virtual int GetSignatureInfo(int index, PDSDK_SignatureInfo* info) = 0;
    // The bytes the signature's /ByteRange covers and the decoded /Contents (followed by a
    // zero byte that contentsLength leaves out); every output is null or 0 on failure. Both
    // buffers go back through FreeSignatureContents.
    virtual int GetSignatureContents(int index, uint8_t** signedBytes, uint32_t* signedLength, uint8_t** contents,
                                     uint32_t* contentsLength) = 0;
    virtual void FreeSignatureContents(uint8_t* signedBytes, uint8_t* contents) = 0;
    virtual void SetTitle(const char* value) = 0;
    virtual void SetAuthor(const char* value) = 0;
    virtual void SetCreator(const char* value) = 0;
    virtual void SetCreationDate(const char* value) = 0;
    virtual void SetModDate(const char* value) = 0;
    virtual void SetSubject(const char* value) = 0;
    virtual int HasXRefStream() = 0;
    virtual int ReservedB() = 0;
    virtual int ReservedC(void* ignored) = 0;
    virtual ~IPDF_Document() = default;
};
