// CreatorImpl: writes an engine document to a file. A full rewrite with object streams,
// or with new AES-256 security, is the engine's own one pass over the document's objects
// (one_pass_writer.h). Otherwise MuPDF writes the document, in full or as an appended update,
// and libqpdf rewrites that output when it is to be encrypted (or keep its encryption with
// object streams). The result reaches the target only by a rename of the complete file.
#pragma once

#include <cstdio>
#include <string>

#include "IPDF_Creator.h"
#include "pdf-extensions/qpdf_pass.h"

class DocumentImpl;
class SaveSteps;

class CreatorImpl : public IPDF_Creator {
public:
    void Release() override { delete this; }
    int Attach(IPDF_Document* document, uint32_t flags) override;
    int SaveToFile(const char* path, IPDF_PauseHandler* pause, IPDF_Progress* progress) override;
    int SaveToFileW(const char16_t* path, IPDF_PauseHandler* pause, IPDF_Progress* progress) override;
    int SetStandardSecurity(PDSDK_StandardSecurityInfo info) override;
    int SetAES256Security(int32_t permissions, const char* ownerPassword, const char* userPassword, int unused1,
                          int unused2, int encryptMetadata) override;
    int RemoveSecurity() override;
    int AppendsUpdate() override;
    int SaveError() override { return saveError_; }

    uint32_t Flags() const { return flags_; }

private:
    struct SavePlan {
        pdfext::OutputSecurity security = pdfext::OutputSecurity::kKeep;
        bool incremental = false;
        bool sourceEncrypted = false;
        bool encrypted = false;  // the file written is encrypted
        bool onePass = false;    // the engine's own writer writes the whole file
        bool secondPass = false;
    };

    int Save(const std::string& path, IPDF_PauseHandler* pause, IPDF_Progress* progress);
    SavePlan PlanSave() const;
    pdfext::PassResult Write(const SavePlan& plan, FILE* output, SaveSteps& steps) const;
    pdfext::PassResult WriteDirectly(const SavePlan& plan, FILE* output, SaveSteps& steps) const;
    std::string PasswordAfterSave(const SavePlan& plan) const;

    DocumentImpl* document_ = nullptr;
    uint32_t flags_ = 0;
    pdfext::OutputSecurity security_ = pdfext::OutputSecurity::kKeep;
    pdfext::StandardSecuritySettings standard_;
    pdfext::Aes256Update aes256_;
    int saveError_ = 0;
};
