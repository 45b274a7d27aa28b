// File dialog filters as the string tables keep them: "Name|patterns|...||".
#pragma once

#include <QString>

// The Open dialog's filter "Name (patterns);;..." of a "Name|patterns|...||" text.
QString OpenDialogFilter(const QString& pairs);
