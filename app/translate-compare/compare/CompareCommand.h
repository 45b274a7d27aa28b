// The Document Compare command: the compare dialog, and on success the result handed to the
// main window, which shows it in the compare view.
#pragma once

#include <QString>

#include <functional>
#include <vector>

#include "translate-compare/compare/AiCompareTypes.h"
#include "translate-compare/compare/CompareRun.h"

class QWidget;

// Shows the result: the local outcome and, for an AI compare, its result (null otherwise).
using CompareViewOpener = std::function<void(const CompareOutcome& outcome, const AiCompareResult* ai)>;

// activePath is the active document's file (empty without one); documentModified says it has
// unsaved changes.
void OnCompareDocuments(QWidget* parent, const QString& activePath, bool documentModified,
                        const CompareViewOpener& openView);
