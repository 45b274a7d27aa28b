// The document's recovery copy: written as a save writes (beside its target, then renamed into
// place), but without a question, a progress window or a change to the document, and never
// over the document's own file. A document opened from such a copy belongs to the file it
// stands for.
#include "IPDF_Creator.h"
#include "IPDF_Document.h"
#include "base/engine/EngineHandle.h"
#include "document/PdfDocument.h"
#include "base/files/SameFile.h"
#include "document/SignedFields.h"

bool PdfDocument::WriteRecoveryCopy(const QString& target) {
    if (!engine_ || writing_ || SameFile(target, pathName_))
        return false;
    RegenerateContentPages();
    // The bytes signatures cover stay as they are: the changes follow them as an update.
    const bool signedFile = !engineFile_.isEmpty() && !ReadSignedFields(engine_).empty();
    const uint32_t flags = kCreatorObjectStreams | (signedFile ? kCreatorIncremental : 0u);
    EngineHandle<IPDF_Creator> creator(PDSDK_NewCreator());
    if (!creator || !creator->Attach(engine_, flags))
        return false;
    // No security is set: an encrypted document's copy keeps the security it was opened with.
    const std::u16string path = target.toStdU16String();
    return creator->SaveToFileW(path.c_str(), nullptr, nullptr) == kSaveDone;
}

void PdfDocument::TakeRecoveredCopy(const QString& documentPath, bool untitled) {
    SetPathName(documentPath);
    needsFileName_ = untitled;
    chosenSavePath_.clear();
    ++edits_;
    modified_ = 1;
}
