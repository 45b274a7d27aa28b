/*
 * Loads the file without a password first and, when the engine asks for one, lets the unlock loop
 * set each typed password on the same document and load again.
 */
#include "ai/commands/LoadPdfWithPasswordPrompt.h"

#include <QFileInfo>

#include <string>

#include "IPDF_Document.h"
#include "pdsdk_types.h"

namespace ai_commands {

PdfLoadOutcome LoadPdfWithPasswordPrompt(IPDF_Document* document, const QString& path, PasswordAsker ask) {
    if (!document || path.isEmpty())
        return PdfLoadOutcome::Failed;
    const std::u16string wide = path.toStdU16String();
    int result = document->LoadFromFileW(wide.c_str(), 0);
    if (result == kLoadPassword) {
        if (!ask)
            ask = UnlockPromptAsker(path, QFileInfo(path).fileName());
        bool cancelled = false;
        const PasswordAsker counted = [&](int attempt) {
            std::optional<QByteArray> typed = ask(attempt);
            // An empty optional marks a cancel, which the load result cannot express; a typed but
            // empty password still counts as an answer.
            cancelled = !typed.has_value();
            return typed;
        };
        result = RunUnlockPromptLoop(counted, [&](const QByteArray& utf8) {
            document->SetPassword(utf8.constData());
            return document->LoadFromFileW(wide.c_str(), 0);
        });
        if (cancelled)
            return PdfLoadOutcome::Cancelled;
    }
    // A file that loads but has no pages counts as failed.
    return result == kLoadSuccess && document->GetPageCount() > 0 ? PdfLoadOutcome::Loaded : PdfLoadOutcome::Failed;
}

}  // namespace ai_commands
