// Whether a file chosen as a mark's source is a PDF (one page of it is the mark) or an
// image: a ".pdf" ending in any letter case, or a file that begins with the PDF header.
#pragma once

#include <QString>

bool IsPdfSourceFile(const QString& path);
