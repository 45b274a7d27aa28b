/*
 * Takes one local import from the folder choice to the installed plugin; each step can end it with
 * false. PrepareLocalImport fills the offer that the trust question, the trust entry and the
 * installation all read, so the user's answer concerns the same manifest throughout. The publisher
 * is recorded after the user's yes and before the installation, and nothing here takes that entry
 * back when a later step ends the flow.
 */
#include "plugins/ui/LocalImportFlow.h"

#include <system_error>

#include "base/lang/LanguageLayer.h"
#include "base/resources/StringTable.h"
#include "plugins/PublisherTrustStore.h"
#include "plugins/install/LocalPluginImport.h"
#include "plugins/install/PluginManagerActions.h"

namespace {

QString Utf8(const std::string& text) { return QString::fromStdString(text); }

QString Joined(const std::vector<std::string>& items) {
    QStringList list;
    for (const std::string& item : items)
        list << Utf8(item);
    return list.join(QStringLiteral(", "));
}

QString TrustQuestion(const plugins::LocalImportOffer& offer) {
    const plugins::PluginManifest& manifest = offer.manifest;
    const QString permissions =
        manifest.permissions.empty() ? LoadLangString(strings::kPermissionsNone) : Joined(manifest.permissions);
    // One arg() call with all five values fills the places in a single pass, so a "%1" inside a
    // manifest text stays as it is. Chained calls would replace it.
    QString question = LoadLangString(strings::kImportQuestion)
                           .arg(Utf8(manifest.id), Utf8(manifest.version), Utf8(manifest.publisherId),
                                Utf8(manifest.publisherKeyId), permissions);
    if (!offer.newPermissions.empty())
        question += QStringLiteral("\n\n") + LoadLangString(strings::kNewPermissions) + QStringLiteral("\n") +
                    Joined(offer.newPermissions);
    // Needs a readable installed copy with a known key: installed key A against manifest key B
    // adds the paragraph, an empty installed key adds none.
    if (offer.installedCopyRead && !offer.installedKeyId.empty() && offer.installedKeyId != manifest.publisherKeyId)
        question += QStringLiteral("\n\n") + LoadLangString(strings::kPublisherKeyChanged)
                                                 .arg(Utf8(offer.installedKeyId), Utf8(manifest.publisherKeyId));
    return question;
}

}  // namespace

bool ImportLocalPlugin(const PluginManagerPrompts& prompts, const plugins::PluginPlaces& places) {
    const std::filesystem::path source = prompts.chooseFolder();
    // No folder chosen counts as a cancel and ends without a message.
    if (source.empty())
        return false;
    plugins::LocalImportOffer offer;
    std::string message;
    switch (plugins::PrepareLocalImport(source, places.userPlugins, offer, message)) {
    case plugins::LocalImportRefusal::NotAPackage:
        prompts.tell(LoadLangString(strings::kImportNotAPackage).arg(Utf8(message)));
        return false;
    case plugins::LocalImportRefusal::NotATaskPlugin:
        prompts.tell(LoadLangString(strings::kImportTaskOnly));
        return false;
    case plugins::LocalImportRefusal::NoUserFolder:
        prompts.tell(LoadLangString(strings::kNoUserPluginFolder));
        return false;
    case plugins::LocalImportRefusal::None: break;
    }
    if (!prompts.ask(TrustQuestion(offer)))
        return false;
    const plugins::PluginManifest& manifest = offer.manifest;
    if (!plugins::AddUserPublisher(places.userTrust, manifest.publisherKeyId, manifest.publisherPublicKey,
                                   manifest.publisherId, message, plugins::TrustScope::TaskPluginsOnly)) {
        prompts.tell(LoadLangString(strings::kImportTrustFailed).arg(Utf8(message)));
        return false;
    }
    std::error_code error;
    // symlink_status looks at the link itself, so a dangling link at the destination still brings
    // up the overwrite question. The error_code overload reports a failed lookup without throwing.
    if (std::filesystem::exists(std::filesystem::symlink_status(offer.destination, error)) &&
        !prompts.ask(LoadLangString(strings::kImportOverwrite).arg(QString::fromStdString(offer.destination.string()))))
        return false;
    if (!plugins::InstallLocalImport(offer, places.userPlugins, message)) {
        prompts.tell(LoadLangString(strings::kImportCopyFailed).arg(Utf8(message)));
        return false;
    }
    prompts.tell(LoadLangString(strings::kImportDone));
    return true;
}
