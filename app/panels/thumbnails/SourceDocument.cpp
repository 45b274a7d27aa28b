#include "panels/thumbnails/SourceDocument.h"

#include <QByteArray>

#include <string>

#include "IPDF_Document.h"
#include "panels/thumbnails/ThumbnailPrompts.h"
#include "pdsdk.h"
#include "security/UnlockPromptLoop.h"

EngineDocumentHandle LoadSource(const QString& path, ThumbnailPrompts& prompts, QWidget* parent) {
    EngineDocumentHandle source(PDSDK_NewDocument());
    if (!source)
        return nullptr;
    const std::u16string wide = path.toStdU16String();
    int result = source->LoadFromFileW(wide.c_str(), 0);
    if (result == kLoadPassword) {
        const PasswordAsker ask = [&](int attempt) -> std::optional<QByteArray> {
            QByteArray password = prompts.AskSourcePassword(parent, path, attempt > 0).toUtf8();
            if (password.isEmpty())
                return std::nullopt;
            return password;
        };
        result = RunUnlockPromptLoop(ask, [&](const QByteArray& utf8) {
            source->SetPassword(utf8.constData());
            return source->LoadFromFileW(wide.c_str(), 0);
        });
    }
    if (result != kLoadSuccess)
        return nullptr;
    return source;
}
