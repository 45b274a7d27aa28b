#include "annotations/LinkSettings.h"

#include <QDir>
#include <QFileInfo>

#include "IPDF_Annot.h"
#include "annotations/LinkTargets.h"

LinkSettings ReadLinkSettings(IPDF_Annot* link) {
    LinkSettings settings;
    if (!link)
        return settings;
    const char* uri = link->GetURI();
    const QString web = QString::fromUtf8(uri ? uri : "");
    const char16_t* launch = link->GetLaunchFile();
    const QString file = launch ? QString::fromUtf16(launch) : QString();
    if (web.isEmpty() && !file.isEmpty()) {
        settings.target = LinkSettings::Target::File;
        settings.address = file;
    } else {
        settings.address = web;
    }
    settings.borderWidth = link->GetBorderWidth();
    return settings;
}

bool ApplyLinkSettings(IPDF_Annot* link, const LinkSettings& settings) {
    const QString address = settings.address.trimmed();
    const bool pageView = settings.target == LinkSettings::Target::PageView;
    if (!link || (address.isEmpty() && !pageView))
        return false;
    if (settings.target == LinkSettings::Target::WebAddress)
        link->SetURI(address.toUtf8().constData());
    else if (settings.target == LinkSettings::Target::File)
        link->SetLaunchFile(address.toStdU16String().c_str());
    link->SetBorderWidth(settings.borderWidth);
    link->GenerateAppearance();
    return true;
}

std::optional<LinkSettings> CheckedLinkTarget(const LinkSettings& settings, const QString& documentFolder) {
    LinkSettings checked = settings;
    switch (settings.target) {
    case LinkSettings::Target::PageView: checked.address.clear(); return checked;
    case LinkSettings::Target::WebAddress: {
        const LinkAction action = DecideUriAction(settings.address, documentFolder);
        if (action.kind != LinkActionKind::OpenWebAddress && action.kind != LinkActionKind::WriteMail)
            return std::nullopt;
        checked.address = action.target;
        return checked;
    }
    case LinkSettings::Target::File: {
        const LinkAction action = DecideLaunchAction(settings.address, documentFolder);
        if (action.kind != LinkActionKind::OpenDocument)
            return std::nullopt;
        const QString folder = documentFolder.isEmpty() ? QString() : QFileInfo(documentFolder).canonicalFilePath();
        checked.address = folder.isEmpty() ? action.target : QDir(folder).relativeFilePath(action.target);
        return checked;
    }
    }
    return std::nullopt;
}

QString LinkDocumentFolder(const char16_t* documentPath) {
    return documentPath && *documentPath ? QFileInfo(QString::fromUtf16(documentPath)).absolutePath() : QString();
}
