// What following a link does, decided from its target before anything is opened:
//
// - http and https addresses open in the browser, after the user has seen the normalised
//   address and agreed;
// - mailto addresses go to the mail client;
// - a file (a launch path, or a file: address) opens only when it is an existing PDF
//   document, which the program opens itself after the user agreed; executables and every
//   other kind of file are refused. A relative path counts from the document's folder and
//   must lead to such a document too;
// - anything else (javascript:, unknown schemes, text that is no address) does nothing.
#pragma once

#include <QString>
#include <QUrl>

enum class LinkActionKind {
    Nothing,
    OpenWebAddress,
    WriteMail,
    OpenDocument,
};

struct LinkAction {
    LinkActionKind kind = LinkActionKind::Nothing;
    // The normalised address (web, mail) or the canonical absolute path (document).
    QString target;
};

// The action of a link's URI; documentFolder resolves file: addresses that are relative.
LinkAction DecideUriAction(const QString& uri, const QString& documentFolder);
// The action of a link's launch path.
LinkAction DecideLaunchAction(const QString& path, const QString& documentFolder);

// Whether the file is a PDF document the program can open in place of running anything:
// an existing regular file named .pdf that starts like a PDF file and is not executable.
bool IsOpenableDocument(const QString& path);

// The outside world a link reaches: the prompts and the openers.
class LinkOpener {
public:
    virtual ~LinkOpener() = default;
    // Shows the address and asks whether to open it; true to go ahead.
    virtual bool ConfirmWebAddress(const QString& address) = 0;
    // Shows the path and asks whether to open the document; true to go ahead.
    virtual bool ConfirmDocument(const QString& path) = 0;
    virtual void OpenWebAddress(const QUrl& address) = 0;
    virtual void WriteMail(const QUrl& address) = 0;
    virtual void OpenDocument(const QString& path) = 0;
};

// Carries the action out through the opener, asking first where the rules say so; true when
// something was opened.
bool FollowLinkAction(const LinkAction& action, LinkOpener& opener);
