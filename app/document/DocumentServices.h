// What a document needs of the rest of the program: the host's broadcasts and registries,
// questions to the user, the document's tab and views, and the recent-file list.
//
// The program's services show dialogs and reach the main frame; tests supply scripted ones.
#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

#include "pdsdk_types.h"
#include "security/UnlockPromptLoop.h"

class AppHostCore;
struct SignatureSummary;
class PdfDocument;
class PageItemInterface;

// A progress window shown while a document is written.
class ProgressSession {
public:
    virtual ~ProgressSession() = default;
    virtual void SetRange(int minimum, int maximum) = 0;
    // Shows the position and lets the window react; true once the user cancelled.
    virtual bool SetPos(int position) = 0;
};

struct PasswordAnswer {
    enum class End { Ok, Cancel, Other };
    End end = End::Cancel;
    QByteArray utf8;  // the typed password, wiped by the receiver after use
};

// The answer of a prompt that hands back the typed password, or nothing after Cancel.
inline PasswordAnswer PasswordAnswerOf(std::optional<QByteArray> typed) {
    PasswordAnswer answer;
    if (typed) {
        answer.end = PasswordAnswer::End::Ok;
        answer.utf8 = std::move(*typed);
    }
    return answer;
}

// How the first save of a document whose file was repaired when it opened goes on.
enum class RepairedFileSave { Replace, SaveAs, Cancel };

struct MailResult {
    int status = -1;  // 0 sent, 1 the user aborted, anything else failed
    QString message;
};

class DocumentServices {
public:
    virtual ~DocumentServices() = default;

    virtual AppHostCore& Host() = 0;

    // The unlock prompt for a file (fileName is what the prompt names it by).
    virtual PasswordAnswer AskPassword(const QString& fullPath, const QString& fileName) = 0;
    // The unlock prompt again, after the password typed last was wrong.
    virtual PasswordAnswer AskPasswordAgain(const QString& fullPath, const QString& fileName) {
        return AskPassword(fullPath, fileName);
    }
    // The unlock prompt asking for a document's permission password; the prompt may tell a
    // wrong one by the check it gets, and the caller checks what it answers.
    virtual PasswordAnswer AskPermissionPassword(const PasswordCheck&) { return AskPassword(QString(), QString()); }
    // The path to save a document under, starting from the suggested one (a folder and a file
    // name); empty when cancelled.
    virtual QString AskSavePath(const QString& suggestedPath) = 0;
    // Asks before the first save replaces a file that was damaged and repaired when it opened.
    virtual RepairedFileSave AskToReplaceRepairedFile(const QString& fileName) = 0;
    // Whether the user goes on editing a digitally signed document whose strictest certification
    // is certification (PDSDK_CertificationPermission; 0 when none certifies).
    virtual bool ConfirmEditSignedDocument(int certification) = 0;
    // Whether the user lets a save write a signed document anew (with new security, or a file
    // no update can be appended to), which leaves its signatures invalid. Services that ask
    // nothing answer no: signatures are never lost unasked.
    virtual bool ConfirmRewriteSignedDocument(int signatures) { return false; }
    // Shows what the signatures of a document just opened are; true when the user asks for the
    // signatures page. Services that show nothing answer no.
    virtual bool AskToOpenSignaturePanel(const SignatureSummary& summary) { return false; }
    virtual void ShowMessage(const QString& text, bool warning) = 0;
    virtual std::unique_ptr<ProgressSession> BeginProgress(const QString& text) = 0;

    // What the document's steps can undo or redo changed: the Undo and Redo commands are asked
    // again.
    virtual void UndoStepsChanged(PdfDocument* document) {}
    // Refreshes the tab of the document's window.
    virtual void UpdateDocumentTab(PdfDocument* document, const QString& title, bool modified, bool encrypted) = 0;
    // The page view's items of the document; null while it has no page view.
    virtual PageItemInterface* PageItem(PdfDocument* document, int pageIndex) = 0;
    virtual PageItemInterface* PageItemByDict(PdfDocument* document, PDSDK_Object* pageDict) = 0;
    virtual PageItemInterface* CurrentPageItem(PdfDocument* document, int* pageIndex) = 0;
    // The document now holds another engine document: its views show it from now on.
    virtual void EngineDocumentReplaced(PdfDocument* document) = 0;
    virtual void AddRecentFile(const QString& path) = 0;
    virtual MailResult SendMail(const QString& path, const QString& displayName) = 0;
    // A mail carries the document's file: whether the user wants the changes not yet in it
    // saved, so that they go too. False: nothing is saved and nothing sent.
    virtual bool AskToSaveBeforeMail(const QString& title) = 0;
};
