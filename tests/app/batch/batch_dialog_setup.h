// A batch dialog set up for one task as its opener sets it up, before it shows.
#pragma once

#include <QString>

#include "batch/BatchTaskDialog.h"

inline void SetUpBatchDialog(BatchTaskDialog& dialog, int mode, const QString& operation,
                             const QString& extension = QStringLiteral(".pdf")) {
    dialog.mode = mode;
    dialog.operationName = operation;
    dialog.outputExtension = extension;
    dialog.SetUp();
}
