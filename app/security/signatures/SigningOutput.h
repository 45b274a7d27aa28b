// Where a signed document goes: beside its source, named after it.
#pragma once

#include <QString>

// The source's name with "_signed.pdf" in place of its extension; "signed.pdf" for no source.
QString SuggestedSignedPath(const QString& source);

// The suggested path, or, when a file is there already, the first of "_signed-2.pdf",
// "_signed-3.pdf", ... that is free: a signing nobody chose a file for never replaces one.
QString FreeSignedPath(const QString& source);
