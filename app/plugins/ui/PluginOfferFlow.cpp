/*
 * Takes a list of plugin offers through two prompts with the downloads between them. The first
 * answer decides whether anything is downloaded, and only packs that came through reach the second
 * prompt, which decides between closing the program and deferring them. The steps are callbacks,
 * so the order of the flow stays apart from the windows that carry it out. The same installer must
 * serve the steps and the flow, because it downloads the packs and also records what was snoozed
 * or deferred.
 */
#include "plugins/ui/PluginOfferFlow.h"

#include <QMetaObject>
#include <QPointer>
#include <QWidget>

#include "cloud/ApiClient.h"
#include "plugins/ui/PluginMessageBox.h"
#include "plugins/PluginChecks.h"
#include "plugins/ui/PluginInstallPromptDialog.h"
#include "plugins/ui/PluginInstallTexts.h"
#include "plugins/ui/PluginWorkProgress.h"

MyPluginEntry PromptEntryOf(const plugins::PluginOffer& offer) {
    // An offer without a title is shown under its name, so a prompt line is not left blank.
    return {offer.name, offer.title.empty() ? offer.name : offer.title, offer.version, offer.explain};
}

OfferFlowSteps OfferFlowSteps::Program(QWidget* mainWindow, plugins::PluginInstaller& installer) {
    const QPointer<QWidget> owner(mainWindow);
    OfferFlowSteps steps;
    steps.prompt = [owner](PromptMode mode, const std::vector<MyPluginEntry>& entries) {
        return PluginInstallPromptDialog::Ask(mode, entries, owner);
    };
    // The installer is captured by reference, so these steps must not be used after it is gone.
    steps.download = [owner, &installer](const plugins::PluginOffer& offer, std::string& error) {
        const cloud::RequestContext service = cloud::ApiClient::Instance().Context();
        return RunPluginWorkWithProgress(
            owner,
            plugin_install_texts::Text(plugin_install_texts::kCenterInstalling)
                .arg(QString::fromStdString(offer.title)),
            [&](const plugins::DownloadControl& control, std::string& message) {
                return installer.DownloadInstallerPack(offer, service, control, message);
            },
            error);
    };
    steps.warn = [owner](const QString& message) { TellPluginMessage(owner, message); };
    steps.closeProgram = [owner] {
        // The close is queued, so it runs from the event loop after this call has returned, not in
        // the middle of the flow that still uses the installer.
        if (owner)
            QMetaObject::invokeMethod(owner, &QWidget::close, Qt::QueuedConnection);
    };
    return steps;
}

void OfferMyPlugins(const std::vector<plugins::PluginOffer>& offers, plugins::PluginInstaller& installer,
                    const OfferFlowSteps& steps) {
    if (offers.empty())
        return;
    std::vector<MyPluginEntry> entries;
    for (const plugins::PluginOffer& offer : offers)
        entries.push_back(PromptEntryOf(offer));
    const PromptAnswer answer = steps.prompt(PromptMode::Offer, entries);
    // Only NotNow is recorded here; Later leaves without a trace, so nothing holds the offer back
    // next time.
    if (answer == PromptAnswer::NotNow)
        installer.SnoozePendingInstall(offers);
    if (answer != PromptAnswer::Accept)
        return;
    std::vector<plugins::PluginOffer> ready;
    for (const plugins::PluginOffer& offer : offers) {
        // A failed pack is reported and skipped, and the loop goes on: of three offers with one
        // failure, two reach the second prompt.
        std::string error;
        if (steps.download(offer, error))
            ready.push_back(offer);
        else
            steps.warn(QString::fromStdString(PromptEntryOf(offer).title) + QStringLiteral("\n\n") +
                       QString::fromStdString(error));
    }
    if (ready.empty())
        return;
    std::vector<MyPluginEntry> readyEntries;
    for (const plugins::PluginOffer& offer : ready)
        readyEntries.push_back(PromptEntryOf(offer));
    if (steps.prompt(PromptMode::Ready, readyEntries) == PromptAnswer::Accept)
        steps.closeProgram();
    else
        installer.DeferPendingInstall(ready);
}

void OfferMyPluginsOver(QWidget* mainWindow, const std::vector<plugins::PluginOffer>& offers) {
    if (!mainWindow || !mainWindow->isVisible())
        return;
    plugins::PluginInstaller installer(plugins::InstallerPlaces::Program(), plugins::PluginChecks::ProgramSetting());
    OfferMyPlugins(offers, installer, OfferFlowSteps::Program(mainWindow, installer));
}
