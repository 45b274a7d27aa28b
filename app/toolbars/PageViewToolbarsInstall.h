// Gives the host the tool bars of every page view: the tab tool strip over its pages and the
// floating toolbar beside selected text.
#pragma once

class AppHostCore;

void InstallPageViewToolbars(AppHostCore& host);
