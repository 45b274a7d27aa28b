// Registers the text recognition dialogs with the host, so that the page view's "Text
// Recognize" and "Double-layer PDF" commands open them.
#pragma once

class AppHostCore;

void InstallTextRecognitionDialogs(AppHostCore& host);
