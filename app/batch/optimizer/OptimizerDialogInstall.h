// Registers the optimizer dialog with the host, so that the page view's
// "Compress" command opens it on the document's file.
#pragma once

class AppHostCore;

void InstallOptimizerDialog(AppHostCore& host);
