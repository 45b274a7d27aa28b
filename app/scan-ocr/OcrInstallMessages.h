// What the recognition dialogs ask before installing a language's data and tell the user when
// installing it did not work.
#pragma once

#include <QString>

class QWidget;

// Asks in the program's own box whether to install the language's data; true for OK.
bool AskToInstallLanguage(const QString& languageName, const QString& package, QWidget* parent);

// The message for an installer result other than success; languageName is the name the
// language list shows, package the system package that carries its data.
QString OcrInstallFailureText(int result, const QString& languageName, const QString& package,
                              const QString& errorText);
