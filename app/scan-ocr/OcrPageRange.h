// The pages a recognition run takes: numbers and ranges cut by "," or ";" ("1-3,5;8").
#pragma once

#include <QString>

#include <vector>

// One flag per page of a document of pageCount pages (index 0 is page 1). Blank text takes
// every page. Empty when the text is invalid (a number below 1, or nothing selected).
std::vector<bool> ParseOcrPageRange(const QString& text, int pageCount);
