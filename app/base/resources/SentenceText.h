// A reason given in lower case without a full stop, made a sentence: "the plugin exited with
// code 1" becomes "The plugin exited with code 1."; a sentence stays as it is.
#pragma once

#include <QString>

QString AsSentence(const QString& reason);
