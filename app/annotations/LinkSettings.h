// The settings of a link that its dialog edits: where it leads and its border. The dialog
// starts from the link's own values, and an empty address is refused rather than written
// over the link's target.
#pragma once

#include <QString>

#include <optional>

class IPDF_Annot;

struct LinkSettings {
    // A page view of the document is chosen afterwards, in the page view itself.
    enum class Target { WebAddress, File, PageView };
    Target target = Target::WebAddress;
    QString address;
    int borderWidth = 0;
};

// The link's current values.
LinkSettings ReadLinkSettings(IPDF_Annot* link);
// The settings with their target as a link may hold it, by the rules of LinkTargets: a web
// address only when it is http, https or mailto, normalised; a file only when it is a PDF
// document, relative to the document's folder when the document has one. Nothing when the
// rules refuse the target.
std::optional<LinkSettings> CheckedLinkTarget(const LinkSettings& settings, const QString& documentFolder);
// The folder of the document the item shows; empty while the document has no file.
QString LinkDocumentFolder(const char16_t* documentPath);

// Writes the settings and rebuilds the link's appearance (a page view target is written when
// the user has shown it); false, with the link unchanged, when the address is empty.
bool ApplyLinkSettings(IPDF_Annot* link, const LinkSettings& settings);
