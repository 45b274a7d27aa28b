// Values the card builders read from the assistant's words: colours written as names, hex
// digits or "RGB(r,g,b)", and paper sizes by name.
#pragma once

#include <QString>

namespace ai_commands {

// A colour as 0x00BBGGRR; 0 (black) for a text that is no colour it knows.
int ParseColorText(const QString& text);
// The paper's width and height in points; both untouched for an unknown name.
void LookupPaperSize(const QString& name, float& width, float& height);

}  // namespace ai_commands
