#include "annotations/DesktopLinkOpener.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QObject>

#include "shell/dialogs/CVktEdt_PromptDlg.h"
#include "shell/host/iVktEdt_AppHost.h"

namespace {

// The prompt's OK answer.
constexpr int kPromptOk = 1;

bool Ask(const QString& message) {
    CVktEdt_PromptDlg prompt(QString(), message, QApplication::activeWindow());
    return prompt.DoModal() == kPromptOk;
}

}  // namespace

bool DesktopLinkOpener::ConfirmWebAddress(const QString& address) {
    return Ask(QObject::tr("This link opens a web page in your browser:\n%1\nDo you trust this site?").arg(address));
}

bool DesktopLinkOpener::ConfirmDocument(const QString& path) {
    return Ask(QObject::tr("This link opens the document:\n%1\nDo you want to open it?")
                   .arg(QDir::toNativeSeparators(path)));
}

void DesktopLinkOpener::OpenWebAddress(const QUrl& address) { QDesktopServices::openUrl(address); }

void DesktopLinkOpener::WriteMail(const QUrl& address) { QDesktopServices::openUrl(address); }

void DesktopLinkOpener::OpenDocument(const QString& path) {
    host_.OpenDocumentFile(path.toStdU16String().c_str());
}
