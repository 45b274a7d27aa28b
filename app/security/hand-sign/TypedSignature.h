// A typed signature: the name drawn in a handwriting face, black on white, as large as one
// line of that face and as wide as the text.
#pragma once

#include <QFont>
#include <QImage>
#include <QString>

// The handwriting face fontconfig offers, 96 pixels high and heavy.
QFont SignatureFont();

// Null for an empty (or blank) text.
QImage RenderTypedSignature(const QString& text, const QFont& font);
