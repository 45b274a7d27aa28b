// The message boxes of the plugin windows: a message with OK, or a question with OK and
// Cancel, in the program's prompt dialog.
#pragma once

#include <QString>

class QWidget;

void TellPluginMessage(QWidget* parent, const QString& message);
// True when the user answered OK.
bool AskPluginQuestion(QWidget* parent, const QString& question);
