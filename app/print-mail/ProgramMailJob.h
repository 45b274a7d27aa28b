// ProgramMailJob: the mail job that hands its message to the desktop's mail program
// (xdg-email). Attachments go as copies, under safe names, in a private folder of the
// user's cache; the mail program may read them after it took the message (when the message
// is finally sent), so copies of a message it took are kept until the program quits, and
// copies of one it did not take go at once. Copies left by a run that never quit in order
// are removed by a later mail once they are a week old.
#pragma once

#include <QString>

#include <chrono>
#include <functional>

#include "platform/mail/MailProgram.h"
#include "print-mail/MailJob.h"

// What became of a hand-off to the mail program.
enum class MailProgramAnswer { Took, NoMailProgram, StartFailed, Refused };
using MailProgramRunner = std::function<MailProgramAnswer(const MailHandOffRequest&)>;

// Starts xdg-email with the request and waits until it ends: it ends when the mail program
// took the message (the compose window may still be open), with a non-zero code when it
// did not.
MailProgramAnswer RunMailProgram(const MailHandOffRequest& request);

class ProgramMailJob : public MailJob {
public:
    // How long a copy left behind by a run that did not quit in order is kept.
    static constexpr std::chrono::hours kCopyLifetime{24 * 7};

    explicit ProgramMailJob(MailProgramRunner runner = RunMailProgram) : runner_(std::move(runner)) {}
    ~ProgramMailJob() override { Wait(); }

    // Where the copies are kept, one folder per mail; empty when there is no such folder.
    static QString CopiesFolder();
    // Removes every copy: the program calls it as it quits.
    static void RemoveCopies();
    // What keeps a message from going before the mail program is asked: a hostile address, a
    // missing attachment, no mail program. kMailHanded when nothing does.
    static MailOutcome CheckMessage(const MailMessage& message);

protected:
    MailOutcome Run() override;

private:
    MailOutcome Finish(const MailOutcome& outcome);

    MailProgramRunner runner_;
};
