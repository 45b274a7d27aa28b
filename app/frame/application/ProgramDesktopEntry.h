// The program as the desktop knows it: the desktop entry its windows name, with the
// program's icon, the class of its windows and a Print action, and the program as the
// user's default for PDF files.
#pragma once

#include "platform/shell/DesktopIntegration.h"

// The id of the program's desktop entry, which its windows carry.
inline constexpr char kDesktopEntryId[] = "Norvanta.document";

// The entry for the running program, named in the current language.
platform::DesktopEntry ProgramDesktopEntry();

// Writes the entry and puts the program's icon into the user's icon theme. False when either
// could not be written.
bool PublishProgramDesktopEntry();

// Publishes the entry and makes the program the default for PDF files; true only when the
// desktop then answers it as that default.
bool MakeDefaultPdfReader();
