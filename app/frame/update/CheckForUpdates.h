// The Help menu's update check: asks the update service in the background, offers a newer
// version, downloads its installer with a progress dialog, checks it against the signed
// description, then tells the user where it lies and opens that folder. The program never
// installs or runs what it downloaded.
#pragma once

#include "frame/update/UpdateCheck.h"

class QWidget;

// Starts the check against the update service the settings name; its dialogs are owned by
// parent's window. Returns at once.
void CheckForUpdates(QWidget* parent);
// The same against a given service and key.
void CheckForUpdates(QWidget* parent, const UpdateSource& source);
// The weekly check: says nothing unless a newer version is offered.
void CheckForUpdatesQuietly(QWidget* parent);
