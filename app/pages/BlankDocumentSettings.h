// The values of a new blank document: the paper list the dialog offers, and the checks of a
// typed size and page count.
#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace blank_document {

// The bounds of a page side in points, as PDF readers accept them.
inline constexpr float kMinPageSide = 3.0f;
inline constexpr float kMaxPageSide = 14400.0f;
// The most pages a new blank document may have.
inline constexpr int kMaxPageCount = 1000;

// One paper of the list; sizes in hundredths of a point, 0 x 0 for the custom entry.
struct PaperSizeEntry {
    QString name;
    int width = 0;
    int height = 0;
};

// The list text holds three lines per paper: name, width, height. A paper whose sizes are not
// whole numbers, or an incomplete last paper, is left out. The first paper is the custom one.
std::vector<PaperSizeEntry> ParsePaperSizes(const QString& text);

// A typed page side in points; nullopt when it is not a number within the bounds.
std::optional<float> ParsePageSide(const QString& text);

// A typed page count; nullopt when it is not a whole number from 1 to kMaxPageCount.
std::optional<int> ParsePageCount(const QString& text);

}  // namespace blank_document
