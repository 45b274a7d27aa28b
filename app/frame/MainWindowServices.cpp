// MainWindow: the commands of the web service (Save To Cloud, signing in and out) and of the
// plugins (what is installed).
#include <QFileInfo>
#include <QTimer>

#include "base/lang/LanguageLayer.h"
#include "base/resources/StringTable.h"
#include "cloud/SignInDialog.h"
#include "cloud/CloudErrors.h"
#include "cloud/CloudProgressTransfer.h"
#include "cloud/CloudSession.h"
#include "cloud/CloudUpload.h"
#include "cloud/ICloudFileService.h"
#include "cloud/ResourceFetch.h"
#include "dialogs/PromptDialog.h"
#include "document/PdfDocument.h"
#include "frame/DocumentWindow.h"
#include "frame/MainWindow.h"
#include "commands/MainWindowCommands.h"
#include "plugins/ui/PluginManagerDialog.h"
#include "plugins/RevocationList.h"
#include "ui/kit/ToastTip.h"

namespace {

using namespace command_ids;

constexpr int kToastMs = 3000;

}  // namespace

// Each entry pairs the action with a function that answers for the command's present state.
void MainWindow::AddServiceCommands() {
    frameCommands_[kSaveToCloud] = {
        [this] { SaveActiveDocumentToCloud(); },
        [this] {
            // Both the handler and the service it returns may be absent, so each is tested.
            const bool service = commands_.cloudFiles && commands_.cloudFiles();
            return CommandAnswer{IsDocumentAreaShown() && service && !cloudUpload_->IsRunning(), {}, {}};
        }};
    // The text is looked up at each query, so it changes between signing in and signing out once
    // SignInOrOut asks for an update.
    frameCommands_[kSignIn] = {
        [this] { SignInOrOut(); },
        [] {
            return CommandAnswer{
                true, {}, LoadLangString(cloud::IsSignedIn() ? strings::kSignOutMenu : strings::kSignInMenu)};
        }};
    frameCommands_[kPlugins] = {[this] {
                                    // The restart takes place only if the dialog returns true and
                                    // a restart handler is set.
                                    if (ShowPluginManager(this) && commands_.restart)
                                        commands_.restart();
                                },
                                {}};
}

void MainWindow::SignInOrOut() {
    if (cloud::IsSignedIn())
        cloud::EndSession();
    else
        SignInWithDialog(this);
    router_->RequestUpdate();
}

// One upload at a time. Each missing piece, from the document to the sign-in, ends the command
// before anything is sent.
void MainWindow::SaveActiveDocumentToCloud() {
    if (cloudUpload_->IsRunning())
        return;
    DocumentWindow* frame = IsDocumentAreaShown() ? ActiveFrame() : nullptr;
    PdfDocument* document = frame ? frame->GetActiveDocument() : nullptr;
    ICloudFileService* service = commands_.cloudFiles ? commands_.cloudFiles() : nullptr;
    if (!document || !service)
        return;
    // What goes up is the file: a document without one, or with changes not in it yet, is
    // saved first.
    if ((document->NeedsFileName() || document->IsModified()) && !document->Save())
        return;
    // The name is asked for again because the upload needs a path, even after a save that reported
    // success. The sign-in dialog comes up only when the service has no token.
    if (document->NeedsFileName() || (!service->HasToken() && !SignInWithDialog(this)))
        return;
    UploadToCloud(document->PathName(), true);
}

// mayRetry allows one more attempt after a new sign-in. That attempt passes false, so a second
// refusal ends with the notice and one command makes at most two uploads.
void MainWindow::UploadToCloud(const QString& path, bool mayRetry) {
    ICloudFileService* service = commands_.cloudFiles ? commands_.cloudFiles() : nullptr;
    if (!service)
        return;
    const QString name = QFileInfo(path).fileName();
    // Path and name are captured by value, so the callback doesn't depend on this call's arguments
    // still existing.
    StartCloudUpload(*cloudUpload_, *service, path, name, [this, path, name, mayRetry](CloudUploadOutcome outcome) {
        router_->RequestUpdate();
        if (outcome.ok) {
            ShowToast(LoadLangString(strings::kSavedToCloud).arg(name));
            return;
        }
        // A cancelled upload ends without a notice, as the user needs no error for it.
        if (outcome.cancelled)
            return;
        PromptDialog::ShowNotice(QString(), CloudUploadFailureText(name, outcome), this);
        // The session ran out: once signed in again, the upload is tried once more.
        if (outcome.kind == cloud::kCloudUnauthorized && mayRetry && SignInWithDialog(this))
            UploadToCloud(path, false);
    });
    // Asks for the command states again once the upload has been started, as Save To Cloud depends
    // on IsRunning; the callback asks again at the outcome.
    router_->RequestUpdate();
}

// Does nothing without a service context; otherwise the fetched text goes straight to the plugins'
// store function.
void MainWindow::RefreshRevocationList() {
    if (commands_.serviceContext)
        ResourceFetch::Start(this, commands_.serviceContext(), cloud::ApiClient::kPluginRevocations,
                             &plugins::StoreFetchedRevocationList);
}

void MainWindow::ShowToast(const QString& text) {
    auto* toast = new ToastTip(text, this);
    toast->ShowAtBottomFor(kToastMs);
    // Deleted at 3000 + 500 = 3500 ms, half a second after its display time. The toast is the
    // timer's context and a child of the window, so if the window goes first the timer has no
    // effect.
    QTimer::singleShot(kToastMs + 500, toast, &QObject::deleteLater);
}
