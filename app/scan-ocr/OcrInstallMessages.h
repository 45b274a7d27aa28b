// What the recognition dialogs tell the user when installing a language's data did not work.
#pragma once

#include <QString>

// The message for an installer result other than success; languageName is the name the
// language list shows, package the system package that carries its data.
QString OcrInstallFailureText(int result, const QString& languageName, const QString& package,
                              const QString& errorText);
