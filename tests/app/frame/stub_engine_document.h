// An engine document that answers fixed security values and nothing else.
#pragma once

#include "IPDF_Document.h"

// Feeds the four public fields straight back through the security queries, so a test sets them
// first and then hands the object to the code that asks. The fields are independent of each other:
// accepting a password changes neither owner nor permissions, and encrypted may be 0 while a
// password is set. The remaining methods hold no state; they return constants or do nothing, so
// loading, closing or setting a title has no effect on later answers.
class StubEngineDocument : public IPDF_Document {
public:
    int owner = 0;
    uint32_t permissions = 0;
    int encrypted = 0;
    // Borrowed, not copied: the text must stay alive while CheckPassword can be called. Null means
    // that no password is accepted.
    const char* acceptedPassword = nullptr;

    int CreateNew(float, float, int) override { return 0; }
    int LoadFromMemory(const void*, uint32_t) override { return kLoadNotPdf; }
    int LoadFromFile(const char*, int) override { return kLoadCannotOpen; }
    int LoadFromFileW(const char16_t*, int) override { return kLoadCannotOpen; }
    void Close(int) override {}
    void SetPassword(const char*) override {}
    int GetPageCount() override { return 0; }
    IPDF_Page* LoadPage(int) override { return nullptr; }
    // Leaves both floats as the caller had them, in line with GetPageCount reporting no pages to
    // ask about.
    void GetPageSizes(int, float*, float*) override {}
    IPDF_Page* LoadPageByDict(PDSDK_Object*) override { return nullptr; }
    int CountFonts() override { return 0; }
    void GetFontInfo(int, char16_t*, intptr_t*, int32_t*, int32_t*, char16_t*, int32_t*) override {}
    IPDF_Font* AddStandardFont(const char*, int) override { return nullptr; }
    IPDF_Font* LoadFontFromFile(const char*, int, int) override { return nullptr; }
    IPDF_Font* LoadFontFromFileW(const char16_t*, int, int) override { return nullptr; }
    IPDF_Font* AddSystemFontA(const PDSDK_LogFontA*, int, int) override { return nullptr; }
    IPDF_Font* AddSystemFontW(const PDSDK_LogFontW*, int, int) override { return nullptr; }
    IPDF_Font* AddFontFromNamedObject(const IPDF_FaceNameSource*, int) override { return nullptr; }
    IPDF_Font* AddFontByNameCharset(const char*, int, int) override { return nullptr; }
    int IsOwner() override { return owner; }
    uint32_t GetPermissions() override { return permissions; }
    int IsEncrypted() override { return encrypted; }
    int ReservedA() override { return 0; }
    int CheckPassword(const uint8_t* password, uint32_t length, int) override {
        // The null test comes first because comparing a std::string with a null pointer is
        // undefined. The length decides how many bytes count, so with "open" accepted, the bytes
        // "open" with length 4 match, while length 3 gives "ope" and fails.
        return acceptedPassword && std::string(reinterpret_cast<const char*>(password), length) == acceptedPassword;
    }
    int GetCryptInfo(int*, const uint8_t**, int*) override { return 0; }
    int IsMetadataEncrypted() override { return 0; }
    IPDF_PageOrganizer* CreatePageOrganizer() override { return nullptr; }
    IPDF_PageDesigner* CreatePageDesigner() override { return nullptr; }
    IPDF_BookmarkTree* CreateBookmarkTree() override { return nullptr; }
    const char* GetTitle() override { return ""; }
    const char* GetAuthor() override { return ""; }
    const char* GetCreator() override { return ""; }
    const char* GetCreationDate() override { return ""; }
    const char* GetModDate() override { return ""; }
    const char* GetSubject() override { return ""; }
    const char* GetProducer() override { return ""; }
    int CountSignatureFields() override { return 0; }
    // Returns 1 without filling the structure, so a caller must not read it afterwards.
    int GetSignatureInfo(int, PDSDK_SignatureInfo*) override { return 1; }
    int GetSignatureContents(int, uint8_t**, uint32_t*, uint8_t**, uint32_t*) override { return 1; }
    void FreeSignatureContents(uint8_t*, uint8_t*) override {}
    void SetTitle(const char*) override {}
    void SetAuthor(const char*) override {}
    void SetCreator(const char*) override {}
    void SetCreationDate(const char*) override {}
    void SetModDate(const char*) override {}
    void SetSubject(const char*) override {}
    int HasXRefStream() override { return 0; }
    int ReservedB() override { return 0; }
    int ReservedC(void*) override { return 0; }
};
