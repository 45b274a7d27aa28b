/*
 * Finds a file on disk that holds the document. A saved document gives its own path; otherwise the
 * engine writes a copy into a temporary folder. path_ is set only once one of them is there, so an
 * empty path means failure.
 */
#include "scan-ocr/RecognitionSource.h"

#include <QFileInfo>

#include "IPDF_Creator.h"
#include "IPDF_Document.h"
#include "base/engine/EngineHandle.h"
#include "base/host/DocumentInterface.h"
#include "base/lang/LanguageLayer.h"
#include "base/resources/StringTable.h"
#include "document/PdfDocument.h"

namespace {

// The name of the copy: the document's name ("Untitled" for a scan), always with ".pdf", so
// that the result's name can be made from it.
QString CopyName(const QString& path) {
    const QString name = QFileInfo(path).completeBaseName();
    return (name.isEmpty() ? LoadLangString(strings::kUntitled) : name) + QStringLiteral(".pdf");
}

}  // namespace

RecognitionSource::RecognitionSource(DocumentInterface& document) {
    const char16_t* pathName = document.GetPathName();
    const QString path = pathName ? QString::fromUtf16(pathName) : QString();
    const auto* own = dynamic_cast<const PdfDocument*>(&document);
    // A path alone is not enough: the file must exist, and a PdfDocument must not still be waiting
    // for a name.
    const bool saved = !path.isEmpty() && QFileInfo(path).isFile() && !(own && own->NeedsFileName());
    if (saved) {
        path_ = path;
        return;
    }
    IPDF_Document* engine = document.GetPDFDocument();
    // QTemporaryDir deletes its folder when destroyed, so the copy's path must not be used after
    // this object is gone.
    copyFolder_ = std::make_unique<QTemporaryDir>();
    if (!engine || !copyFolder_->isValid())
        return;
    const QString copy = copyFolder_->filePath(CopyName(path));
    EngineHandle<IPDF_Creator> creator(PDSDK_NewCreator());
    if (creator && creator->Attach(engine, 0) &&
        creator->SaveToFileW(reinterpret_cast<const char16_t*>(copy.utf16()), nullptr, nullptr) == kSaveDone)
        path_ = copy;
}
