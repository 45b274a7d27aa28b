// LoadPdfWithPasswordPrompt: loads a PDF file into an engine document, asking for the open
// password when the file has one (at most three tries), and tells the three ends apart: the
// document is loaded, the user cancelled the prompt, or the file could not be loaded.
#pragma once

#include <QString>

#include "security/UnlockPromptLoop.h"

class IPDF_Document;

namespace ai_commands {

enum class PdfLoadOutcome { Loaded, Cancelled, Failed };

// The document stays the caller's in every case. Without an asker the unlock prompt asks.
PdfLoadOutcome LoadPdfWithPasswordPrompt(IPDF_Document* document, const QString& path, PasswordAsker ask = {});

}  // namespace ai_commands
