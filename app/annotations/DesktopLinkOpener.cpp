/*
 * Puts the questions about a followed link to the user and carries out the opening. The confirm
 * methods only return the answer, and the opening methods ask nothing themselves, so a caller that
 * needs consent must confirm first.
 */
#include "annotations/DesktopLinkOpener.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>

#include "annotations/AnnotTexts.h"
#include "dialogs/PromptDialog.h"
#include "base/host/AppHost.h"

namespace {

// The prompt's answers, which are also its buttons' control ids.
constexpr int kPromptOk = 1;
constexpr int kPromptCancel = 2;
// The file prompt's label of the path.
constexpr int kFilePathLabelId = 1445;

// Asks in the program's question box, whose buttons the message names.
template <typename Message>
bool Ask(int dialogId, const char* englishTitle, Message message) {
    // The button texts are fetched before the message is built, because the message quotes them.
    const QString ok = annot_texts::DialogText(PromptDialog::kDialogId, kPromptOk, "OK");
    const QString cancel = annot_texts::DialogText(PromptDialog::kDialogId, kPromptCancel, "Cancel");
    PromptDialog prompt(annot_texts::DialogText(dialogId, 0, englishTitle), message(ok, cancel),
                        QApplication::activeWindow());
    // Any result other than OK counts as a refusal.
    return prompt.DoModal() == kPromptOk;
}

}  // namespace

bool DesktopLinkOpener::ConfirmWebAddress(const QString& address) {
    return Ask(annot_texts::kTrustWebSiteDialogId, "Warning", [&](const QString& yes, const QString& no) {
        return annot_texts::TrustWebSiteMessage(address, yes, no);
    });
}

bool DesktopLinkOpener::ConfirmDocument(const QString& path) {
    // This message names just the accepting button. The path is turned to native separators for
    // display only: on Windows C:/a/b.pdf is shown as C:\a\b.pdf.
    return Ask(annot_texts::kTrustLaunchFileDialogId, "Launch File", [&](const QString& open, const QString&) {
        return annot_texts::TrustLaunchFileMessage(path, open) + QStringLiteral("\r\n") +
               annot_texts::DialogText(annot_texts::kTrustLaunchFileDialogId, kFilePathLabelId, "File Path:") + u' ' +
               QDir::toNativeSeparators(path);
    });
}

void DesktopLinkOpener::OpenWebAddress(const QUrl& address) { QDesktopServices::openUrl(address); }

void DesktopLinkOpener::WriteMail(const QUrl& address) { QDesktopServices::openUrl(address); }

// The converted string is a temporary, so the pointer is valid only during this call.
void DesktopLinkOpener::OpenDocument(const QString& path) { host_.OpenDocumentFile(path.toStdU16String().c_str()); }
