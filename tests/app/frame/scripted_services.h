// DocumentServices for tests: answers from scripts and records what the document asked for.
#pragma once

#include <QStringList>

#include <deque>
#include <functional>

#include "document/PdfDocument.h"
#include "document/DocumentServices.h"
#include "base/host/AppHostCore.h"

// Stands in for the user and the window while documents are opened, saved and mailed. A test fills
// the answers beforehand; each question takes the next one from its queue or returns a fixed
// value, and the counters and lists keep what was asked or shown for checking afterwards. An empty
// queue gives the refusing answer, so an unexpected question does not block a test. Progress
// sessions point back to this object, which must therefore outlive them.
class ScriptedServices : public DocumentServices {
public:
    AppHostCore host;
    // Taken from the front, one for each prompt, whether it is a first or a repeated one.
    std::deque<PasswordAnswer> passwords;
    int passwordPrompts = 0;       // every prompt, the repeated ones included
    int wrongPasswordPrompts = 0;  // prompts that say the last password was wrong
    // Returned for each request and not used up. It starts as a null string.
    QString savePath;
    int savePathPrompts = 0;
    QString suggestedSavePath;
    std::deque<RepairedFileSave> repairedFileAnswers;  // none left: Cancel
    QStringList repairedFileQuestions;
    // None left: the edit is refused.
    std::deque<bool> signedEditAnswers;
    QStringList messages;
    int openProgressWindows = 0;
    int messagesUnderProgress = 0;  // messages shown while a progress window was still open
    QStringList tabs;
    QStringList recentFiles;
    int replacedEngineDocuments = 0;
    // Returned unchanged for each mail, while the path goes to mailedFiles.
    MailResult mail;
    QStringList mailedFiles;
    bool saveBeforeMail = false;
    int saveBeforeMailQuestions = 0;
    // Called with each progress position; answers whether to cancel.
    std::function<bool(int)> onProgress = [](int) { return false; };
    // Called when a progress session sets its range; by default it does nothing.
    std::function<void(int, int)> onRange = [](int, int) {};

    // The text is read up to its terminating zero byte, so a password with a zero inside cannot be
    // written this way.
    static PasswordAnswer Typed(const char* password) { return {PasswordAnswer::End::Ok, QByteArray(password)}; }
    static PasswordAnswer Cancelled() { return {PasswordAnswer::End::Cancel, {}}; }
    static PasswordAnswer OtherEnd() { return {PasswordAnswer::End::Other, {}}; }

    AppHostCore& Host() override { return host; }
    PasswordAnswer AskPassword(const QString&, const QString&) override {
        ++passwordPrompts;
        if (passwords.empty())
            return Cancelled();
        // The answer is copied out before pop_front destroys the element it came from.
        PasswordAnswer next = passwords.front();
        passwords.pop_front();
        return next;
    }
    PasswordAnswer AskPasswordAgain(const QString& fullPath, const QString& fileName) override {
        ++wrongPasswordPrompts;
        // Going through AskPassword uses the same queue and counts the prompt there too. One wrong
        // password followed by a right one gives passwordPrompts 2 and wrongPasswordPrompts 1.
        return AskPassword(fullPath, fileName);
    }
    QString AskSavePath(const QString& suggested) override {
        ++savePathPrompts;
        // The suggestion is kept apart from the answer, so a test can check which name the
        // document proposed whatever path it gets back.
        suggestedSavePath = suggested;
        return savePath;
    }
    RepairedFileSave AskToReplaceRepairedFile(const QString& fileName) override {
        repairedFileQuestions << fileName;
        if (repairedFileAnswers.empty())
            return RepairedFileSave::Cancel;
        const RepairedFileSave answer = repairedFileAnswers.front();
        repairedFileAnswers.pop_front();
        return answer;
    }
    bool ConfirmEditSignedDocument(int) override {
        if (signedEditAnswers.empty())
            return false;
        const bool answer = signedEditAnswers.front();
        signedEditAnswers.pop_front();
        return answer;
    }
    void ShowMessage(const QString& text, bool) override {
        messages << text;
        // The count is above zero while at least one Session is alive, so this catches a message
        // shown before the progress window was closed.
        if (openProgressWindows > 0)
            ++messagesUnderProgress;
    }
    std::unique_ptr<ProgressSession> BeginProgress(const QString&) override {
        struct Session : ProgressSession {
            ScriptedServices* owner;
            // The constructor and destructor keep the count of open windows, so it falls again on
            // whichever path the caller lets go of the session.
            explicit Session(ScriptedServices* o) : owner(o) { ++owner->openProgressWindows; }
            ~Session() override { --owner->openProgressWindows; }
            void SetRange(int minimum, int maximum) override { owner->onRange(minimum, maximum); }
            // The callback's answer goes straight back to the caller; true asks for the work to be
            // cancelled.
            bool SetPos(int position) override { return owner->onProgress(position); }
        };
        return std::make_unique<Session>(this);
    }
    void UpdateDocumentTab(PdfDocument*, const QString& title, bool modified, bool encrypted) override {
        // The marks follow the title in a fixed order: an encrypted and changed "a" is recorded as
        // "a[E]*".
        tabs << title + (encrypted ? QStringLiteral("[E]") : QString()) + (modified ? QStringLiteral("*") : QString());
    }
    // The tests have no page views here, so these three lookups find nothing. The int pointer of
    // CurrentPageItem is left unwritten.
    PageItemInterface* PageItem(PdfDocument*, int) override { return nullptr; }
    PageItemInterface* PageItemByDict(PdfDocument*, PDSDK_Object*) override { return nullptr; }
    PageItemInterface* CurrentPageItem(PdfDocument*, int*) override { return nullptr; }
    void EngineDocumentReplaced(PdfDocument*) override { ++replacedEngineDocuments; }
    void AddRecentFile(const QString& path) override { recentFiles << path; }
    MailResult SendMail(const QString& path, const QString&) override {
        mailedFiles << path;
        return mail;
    }
    bool AskToSaveBeforeMail(const QString&) override {
        ++saveBeforeMailQuestions;
        return saveBeforeMail;
    }
};
