// Which face MuPDF gives a font dictionary of a document, read through the engine.
#pragma once

#include <string>
#include <vector>

// A one-page PDF whose objects 4 onward are the given font dictionaries (not embedded).
std::string PdfWithFonts(const std::vector<std::string>& fontDicts);

// The name of the face MuPDF loads for object number of the document; empty on failure.
std::string LoadedFaceName(const std::string& pdf, int objectNumber);
