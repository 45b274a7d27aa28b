#include "annotations/LinkSettings.h"

#include "IPDF_Annot.h"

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
    if (!link || address.isEmpty())
        return false;
    if (settings.target == LinkSettings::Target::WebAddress)
        link->SetURI(address.toUtf8().constData());
    else
        link->SetLaunchFile(address.toStdU16String().c_str());
    link->SetBorderWidth(settings.borderWidth);
    link->GenerateAppearance();
    return true;
}
