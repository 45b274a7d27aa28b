/*
 * Loads a PDF as a source of pages and hands it over only once it is open and its pages may be
 * copied. A first load without a password decides whether the unlock loop runs; the permission
 * check follows on the opened document, since it needs one to examine. Any failure yields null.
 */
#include "panels/thumbnails/SourceDocument.h"

#include <QByteArray>

#include <string>

#include "IPDF_Document.h"
#include "panels/thumbnails/ThumbnailPrompts.h"
#include "pdsdk.h"
#include "security/UnlockPromptLoop.h"
#include "view/PermissionGate.h"

EngineDocumentHandle LoadSource(const QString& path, ThumbnailPrompts& prompts, QWidget* parent) {
    EngineDocumentHandle source(PDSDK_NewDocument());
    if (!source)
        return nullptr;
    const std::u16string wide = path.toStdU16String();
    int result = source->LoadFromFileW(wide.c_str(), 0);
    if (result == kLoadPassword) {
        const PasswordAsker ask = [&](int attempt) -> std::optional<QByteArray> {
            QByteArray password = prompts.AskSourcePassword(parent, path, attempt > 0).toUtf8();
            // An empty answer counts as giving up, so it is passed on as no password rather than
            // tried.
            if (password.isEmpty())
                return std::nullopt;
            return password;
        };
        result = RunUnlockPromptLoop(ask, [&](const QByteArray& utf8) {
            source->SetPassword(utf8.constData());
            // The password is set on the same document object before the load is repeated, and the
            // new result tells the loop how it went.
            return source->LoadFromFileW(wide.c_str(), 0);
        });
    }
    if (result != kLoadSuccess)
        return nullptr;
    // Its pages go into another document: a file that does not allow that asks for its
    // permission password first.
    const PermissionPasswordAsker ask = [&](const PasswordCheck& isRight) {
        return prompts.AskSourcePermissionPassword(parent, path, isRight);
    };
    if (!EnsureEngineDocumentRight(*source, path, DocumentRight::CopyPages, ask)) {
        prompts.TellSourceRefused(parent, path);
        return nullptr;
    }
    return source;
}
