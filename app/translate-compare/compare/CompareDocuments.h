// Opening a file to compare, on whatever thread compares it: the engine document made, the
// file loaded, the accepted password given when the file needs one.
#pragma once

#include "base/engine/EngineHandle.h"
#include "translate-compare/compare/CompareTypes.h"

// The engine's load result (kLoadSuccess, kLoadPassword, ...); -1 when no document could be
// made. The document is set only on success.
int OpenCompareDocument(const CompareSource& source, EngineDocument& document);
