// The one way the program asks for the open password of a file it loads: the unlock prompt,
// at most three loads with a typed password, and silence when the user gives up.
//
//     int result = loader.Load(path);
//     if (result == kLoadPassword)
//         result = UnlockWithPrompt(path, QFileInfo(path).fileName(),
//                                   [&](const QByteArray& utf8) { return loader.LoadWith(utf8); });
//     if (result == kLoadPassword) return;   // the user gave up: no message
//
// It may run on any thread: a worker waits while the user-interface thread shows the prompt.
#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <functional>
#include <optional>

// Loads the file with the typed password (UTF-8) and answers the engine's load result
// (kLoadSuccess, kLoadPassword, ...). The password is wiped after the call.
using PasswordAttempt = std::function<int(const QByteArray& utf8)>;
// Tells whether a typed password (UTF-8) is the right one.
using PasswordCheck = std::function<bool(const QByteArray& utf8)>;
// Asks for a password; nothing when the user cancelled. `attempt` counts from 0.
using PasswordAsker = std::function<std::optional<QByteArray>(int attempt)>;

// How many loads with a typed password the prompt allows before it gives up.
inline constexpr int kUnlockPasswordLoads = 3;

// Asks and tries until a load answers anything but kLoadPassword, the user cancels, or the
// last allowed load with a typed password still needs one. Answers the last load result:
// kLoadPassword means the user gave up and nothing is to be said.
int RunUnlockPromptLoop(const PasswordAsker& ask, const PasswordAttempt& attempt,
                        int allowedLoads = kUnlockPasswordLoads);

// The unlock prompt for the file at `path`, named `displayName`, shown on the user-interface
// thread whichever thread asks. A worker that may have to stop passes its stop flag: the
// question then ends unanswered once the flag is set.
PasswordAsker UnlockPromptAsker(const QString& path, const QString& displayName,
                                const std::atomic<bool>* stop = nullptr);

// RunUnlockPromptLoop with the unlock prompt.
int UnlockWithPrompt(const QString& path, const QString& displayName, const PasswordAttempt& attempt,
                     const std::atomic<bool>* stop = nullptr);
