// Which installed font file can show a character, as fontconfig's coverage tables tell.
#pragma once

#include <QString>

namespace platform {

// The file of the installed scalable face that fontconfig ranks first for the character in
// the user's language and whose coverage holds it; empty when no face covers it.
QString FontFileCovering(char32_t character);

}  // namespace platform
