// The last look at a written file before it takes the target's place.
#pragma once

#include <cstdio>
#include <string>

#include <mupdf/pdf.h>

// Whether file, read afresh from its first byte, opens as a PDF with a page tree of exactly
// pages pages (password opens it when it is encrypted). The file is flushed first.
bool ReadsWithPageTree(FILE* file, const std::string& password, int pages);

// The page count MuPDF reads from doc's page tree; -1 when it has none it can read.
int PageTreeCount(pdf_document* doc);
