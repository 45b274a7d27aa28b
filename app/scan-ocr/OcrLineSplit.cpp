/*
 * Cuts a line into pieces at wide horizontal gaps. One pass collects the index at which each piece
 * starts, and PieceOf then rebuilds text and box from the words between two starts.
 */
#include "scan-ocr/OcrLineSplit.h"

#include <algorithm>

namespace {

constexpr float kWideGapOfHeight = 2.0f;

// Takes the words from first up to, but not including, end; first must be a valid index because
// its word seeds the box.
OcrTextLine PieceOf(const OcrTextLine& line, size_t first, size_t end) {
    OcrTextLine piece;
    piece.baseline = line.baseline;
    float minX = line.words[first].x, minY = line.words[first].y, maxX = minX, maxY = minY;
    for (size_t i = first; i < end; ++i) {
        const OcrTextWord& word = line.words[i];
        if (i > first)
            piece.text += QLatin1Char(' ');
        piece.text += word.text;
        minX = std::min(minX, word.x);
        minY = std::min(minY, word.y);
        maxX = std::max(maxX, word.x + word.width);
        maxY = std::max(maxY, word.y + word.height);
        piece.words.push_back(word);
    }
    piece.x = minX;
    piece.y = minY;
    piece.width = maxX - minX;
    piece.height = maxY - minY;
    return piece;
}

}  // namespace

std::vector<OcrTextLine> SplitAtWideGaps(const OcrTextLine& line) {
    std::vector<size_t> starts{0};
    for (size_t i = 1; i < line.words.size(); ++i) {
        const OcrTextWord& before = line.words[i - 1];
        // With a height of 10, a word ending at 50 and the next starting at 71 are cut (21 > 20);
        // a start at 70 is not.
        if (line.words[i].x - (before.x + before.width) > kWideGapOfHeight * line.height)
            starts.push_back(i);
    }
    // Also catches a line without words, which PieceOf could not take.
    if (starts.size() == 1)
        return {line};
    std::vector<OcrTextLine> pieces;
    for (size_t k = 0; k < starts.size(); ++k)
        pieces.push_back(PieceOf(line, starts[k], k + 1 < starts.size() ? starts[k + 1] : line.words.size()));
    return pieces;
}
