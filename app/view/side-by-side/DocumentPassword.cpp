/*
 * Finds out by loading the file whether a password is needed, and asks for one only if the
 * password already held does not open it. The asker is passed in, so the loading logic does not
 * depend on the dialog. A file that opens, or fails for another reason, returns without a prompt.
 */
#include "view/side-by-side/DocumentPassword.h"

#include <QFileInfo>

#include <optional>

#include "IPDF_Document.h"
#include "security/UnlockPasswordDialog.h"
#include "security/UnlockPromptLoop.h"
#include "base/engine/EngineHandle.h"
#include "base/values/SecretWipe.h"

namespace {

constexpr int kPrompts = 2;

}  // namespace

// The returned function keeps the bare parent pointer, so the parent must outlive it.
FilePasswordAsker UnlockPrompt(QWidget* parent) {
    // The program's one unlock prompt: it tests what is typed against the file itself and
    // says "Incorrect password" until a password opens it or the user cancels.
    return [parent](const QString& path, bool) {
        UnlockPasswordDialog prompt(parent);
        prompt.SetPromptInfo(path, QFileInfo(path).fileName());
        return PasswordAnswerOf(prompt.Ask());
    };
}

void AskDocumentPassword(const QString& path, std::string& password, const FilePasswordAsker& ask) {
    EngineDocument document(PDSDK_NewDocument());
    if (!document)
        return;
    const std::u16string file = path.toStdU16String();
    int loaded = document->LoadFromFileW(file.c_str(), 0);
    if (loaded == kLoadPassword && !password.empty()) {
        document->SetPassword(password.c_str());
        loaded = document->LoadFromFileW(file.c_str(), 0);
    }
    if (loaded != kLoadPassword)
        return;
    const auto typedPassword = [&](int attempt) -> std::optional<QByteArray> {
        PasswordAnswer answer = ask(path, attempt > 0);
        if (answer.end == PasswordAnswer::End::Ok)
            return std::move(answer.utf8);
        // An unused answer may still hold typed text, so it is wiped before nullopt ends the
        // asking.
        WipeSecret(answer.utf8);
        return std::nullopt;
    };
    const auto load = [&](const QByteArray& utf8) {
        // The old secret is wiped before assign, which could otherwise move to a new buffer and
        // leave it in freed memory.
        WipeSecret(password);
        password.assign(utf8.constData(), static_cast<size_t>(utf8.size()));
        document->SetPassword(password.c_str());
        return document->LoadFromFileW(file.c_str(), 0);
    };
    RunUnlockPromptLoop(typedPassword, load, kPrompts);
}
