// Long plugin work (downloads, installs) runs on a worker thread while a progress window
// shows how far it got and offers Cancel; the user-interface thread stays responsive.
#pragma once

#include <QString>

#include <functional>
#include <string>

#include "plugins/install/PackDownload.h"

class QWidget;

using PluginWork = std::function<bool(const plugins::DownloadControl& control, std::string& error)>;

// Runs work on a worker thread under a modal progress window over parent and answers its
// result once it has ended; Cancel asks the work to stop through its control.
bool RunPluginWorkWithProgress(QWidget* parent, const QString& label, const PluginWork& work, std::string& error);
