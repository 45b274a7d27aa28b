// Making sure a side of the side-by-side picker knows the password that opens its file.
#pragma once

#include <QString>

#include <functional>
#include <string>

#include "document/DocumentServices.h"

class QWidget;

// Asks for the password of the file at path; wrongBefore when the one typed last was refused.
using FilePasswordAsker = std::function<PasswordAnswer(const QString& path, bool wrongBefore)>;

// The unlock prompt over the parent.
FilePasswordAsker UnlockPrompt(QWidget* parent);

// When the file needs a password that `password` (UTF-8) does not give, asks at most twice.
// Cancel keeps `password` as it was; an accepted answer replaces it; after the second refused
// answer the last one typed is kept. Passwords stay UTF-8 as typed.
void AskDocumentPassword(const QString& path, std::string& password, const FilePasswordAsker& ask);
