// The settings of a link that its dialog edits: where it leads and its border. The dialog
// starts from the link's own values, and an empty address is refused rather than written
// over the link's target.
#pragma once

#include <QString>

class IPDF_Annot;

struct LinkSettings {
    enum class Target { WebAddress, File };
    Target target = Target::WebAddress;
    QString address;
    int borderWidth = 0;
};

// The link's current values.
LinkSettings ReadLinkSettings(IPDF_Annot* link);
// Writes the settings and rebuilds the link's appearance; false, with the link unchanged,
// when the address is empty.
bool ApplyLinkSettings(IPDF_Annot* link, const LinkSettings& settings);
