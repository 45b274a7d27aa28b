// The other PDF file that pages are inserted from or replaced with, loaded through the
// engine; a protected file asks for its password up to three times.
#pragma once

#include <QString>

#include "base/engine/EngineHandle.h"

class QWidget;
class ThumbnailPrompts;

// Null when the file cannot be read or its password was not given.
EngineDocumentHandle LoadSource(const QString& path, ThumbnailPrompts& prompts, QWidget* parent);
