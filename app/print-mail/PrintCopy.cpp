/*
 * Saves the open document under a fixed name in the object's temporary folder, through the
 * engine's creator. Any failing step answers nullopt; an encrypted document gets new security
 * before the save.
 */
#include "print-mail/PrintCopy.h"

#include <QByteArray>
#include <QRandomGenerator>

#include "IPDF_Creator.h"
#include "IPDF_Document.h"
#include "pdsdk.h"
#include "base/engine/EngineHandle.h"

namespace {

constexpr int kPasswordWords = 6;
constexpr int32_t kAllPermissions = -1;
constexpr int32_t kAes256KeyBytes = 32;

std::string RandomPassword() {
    // Six random words of 4 bytes make 24 bytes, or 48 hex characters.
    QByteArray bytes(kPasswordWords * 4, '\0');
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()), kPasswordWords);
    return bytes.toHex().toStdString();
}

}  // namespace

std::optional<PrintCopyFile> PrintCopy::Write(IPDF_Document& document) {
    if (!folder_.isValid())
        return std::nullopt;
    PrintCopyFile copy;
    copy.file = std::filesystem::path(folder_.filePath(QStringLiteral("print.pdf")).toStdU16String());
    EngineHandle<IPDF_Creator> creator(PDSDK_NewCreator());
    if (!creator || !creator->Attach(&document, 0))
        return std::nullopt;
    if (document.IsEncrypted()) {
        // New security of the copy's own, whatever the file had: the document may be open
        // with its user password only, which the copy must not need.
        copy.password = RandomPassword();
        // The same password fills both password fields. They point into copy.password, which must
        // stay unchanged until SetStandardSecurity has returned.
        const PDSDK_StandardSecurityInfo security{kAllPermissions,     copy.password.c_str(), copy.password.c_str(),
                                                  kCipherAesRevision6, kAes256KeyBytes,       1};
        if (!creator->SetStandardSecurity(security))
            return std::nullopt;
    }
    // Any result but kSaveDone counts as failure, so no path to an incomplete file is handed out.
    if (creator->SaveToFileW(copy.file.u16string().c_str(), nullptr, nullptr) != kSaveDone)
        return std::nullopt;
    return copy;
}
