/*
 * Builds the desktop entry on request, paints its icon in several sizes and hands both to the
 * platform layer, which stores them and can make the program the PDF default. The entry is rebuilt
 * at each use, so its name and Print label follow the language current at that moment.
 */
#include "frame/application/ProgramDesktopEntry.h"

#include <QCoreApplication>

#include "base/lang/LanguageLayer.h"
#include "base/resources/StringTable.h"
#include "frame/application/CommandLine.h"
#include "ui/icons/IconArtwork.h"
#include "ui/icons/IconPainter.h"
#include "ui/icons/IconResources.h"

namespace {

// The program's logo is the first picture of the caption's icons.
constexpr int kLogoPage = 0;
// The sizes the icon theme gets, in pixels.
constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

}  // namespace

platform::DesktopEntry ProgramDesktopEntry() {
    platform::DesktopEntry entry;
    entry.id = QLatin1String(kDesktopEntryId);
    entry.name = LoadLangString(strings::kAppTitle);
    entry.programPath = platform::ProgramPath();
    entry.extension = QStringLiteral(".pdf");
    // The same id names the pictures in InstallIcon, which is how the entry finds them.
    entry.iconName = entry.id;
    // The class Qt gives the program's windows.
    entry.windowClass = QCoreApplication::applicationName();
    entry.actions = {
        {QStringLiteral("Print"), LoadLangString(strings::kDesktopPrintAction), {QLatin1String(kPrintSwitch)}}};
    return entry;
}

bool PublishProgramDesktopEntry() {
    const std::string_view logo = FindIconResource(icon_resource::kCaption);
    QList<QImage> pictures;
    for (const int size : kIconSizes)
        pictures << PaintIconPage(logo, kLogoPage, size, size);
    const bool icon = platform::InstallIcon(QLatin1String(kDesktopEntryId), pictures);
    // The entry is written even when the icon failed, because its call stands left of the &&.
    return platform::WriteDesktopEntry(ProgramDesktopEntry()) && icon;
}

bool MakeDefaultPdfReader() {
    PublishProgramDesktopEntry();
    return platform::RegisterFileAssociation(ProgramDesktopEntry());
}
