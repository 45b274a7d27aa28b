/*
 * Chooses between the document's own file and a fresh copy for a search to open. Copies go into
 * one temporary folder, made on first need and deleted together with this object, so a returned
 * source that names a copy must not be used beyond its life.
 */
#include "base/engine/SearchCopy.h"

#include <QFileInfo>
#include <QRandomGenerator>

#include "IPDF_Creator.h"
#include "IPDF_Document.h"
#include "pdsdk.h"
#include "base/host/DocumentInterface.h"
#include "base/engine/EngineHandle.h"

namespace {

constexpr int kPasswordBytes = 24;
constexpr int32_t kAllPermissions = -1;

// Fills the 24 bytes as six 32-bit numbers and returns 48 hex digits, which contain no zero byte
// to cut the C string short.
std::string RandomPassword() {
    QByteArray bytes(kPasswordBytes, '\0');
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()), kPasswordBytes / 4);
    return bytes.toHex().toStdString();
}

}  // namespace

std::optional<SearchSource> SearchCopy::SourceFor(DocumentInterface& document, bool changed) {
    IPDF_Document* engine = document.GetPDFDocument();
    if (!engine)
        return std::nullopt;
    const char16_t* path = document.GetPathName();
    const QString file = path ? QString::fromStdU16String(path) : QString();
    if (!file.isEmpty() && QFileInfo(file).isFile() && !changed && !document.IsModified() && !engine->IsEncrypted())
        return SearchSource{std::filesystem::path(file.toStdU16String()), {}};

    if (!folder_ || !folder_->isValid())
        folder_ = std::make_unique<QTemporaryDir>();
    if (!folder_->isValid())
        return std::nullopt;
    SearchSource source;
    // The counter gives each copy a new name, so a later search does not overwrite a file that an
    // earlier one may still have open.
    source.file =
        std::filesystem::path(folder_->filePath(QStringLiteral("search-%1.pdf").arg(++copies_)).toStdU16String());
    EngineHandle<IPDF_Creator> creator(PDSDK_NewCreator());
    if (!creator || !creator->Attach(engine, 0))
        return std::nullopt;
    if (engine->IsEncrypted()) {
        // The same password fills both password arguments, and the source carries it to whoever
        // opens the copy.
        source.password = RandomPassword();
        if (!creator->SetAES256Security(kAllPermissions, source.password.c_str(), source.password.c_str(), 0, 0, 1))
            return std::nullopt;
    }
    if (creator->SaveToFileW(source.file.u16string().c_str(), nullptr, nullptr) != kSaveDone)
        return std::nullopt;
    return source;
}
