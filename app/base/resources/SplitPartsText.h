// What the user is told when a document was split into files: how many were written to which
// folder.
#pragma once

#include <QString>

// "1 file written to the folder F" or "N files ..." for split parts.
QString SplitPartsWrittenText(int count, const QString& folder);
