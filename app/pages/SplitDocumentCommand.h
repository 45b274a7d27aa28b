// The split-into-files command: asks how with the split dialogs, splits under a progress
// window that can stop it between parts, says which parts could not be written and where the
// parts went, and offers to show them in the file manager.
#pragma once

#include <QString>

class IPDF_Document;
class QWidget;

// Splits a document as it is open; sourcePath is its file, empty when it has none.
void RunSplitDocument(IPDF_Document& document, const QString& sourcePath, QWidget* parent);
