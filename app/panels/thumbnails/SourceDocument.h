// The other PDF file that pages are inserted from or replaced with, loaded through the
// engine; a protected file asks for its password up to three times, and a file that does not
// allow its pages into another document asks for its permission password.
#pragma once

#include <QString>

#include "base/engine/EngineHandle.h"

class QWidget;
class ThumbnailPrompts;

// Null when the file cannot be read or a password it needs was not given (the user is told
// why when it was the permission password).
EngineDocumentHandle LoadSource(const QString& path, ThumbnailPrompts& prompts, QWidget* parent);
