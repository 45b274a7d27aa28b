/*
 * Estimates the paper colour behind a text line by sampling pixels around its box and taking the
 * median of each colour channel. Because the channels are sorted separately, the result can be a
 * mix that no single pixel has.
 */
#include "scan-ocr/OcrBackgroundSample.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int kMargin = 3;
constexpr int kRingDepth = 3;
constexpr int kStep = 2;
constexpr int64_t kNoColour = -1;
constexpr int64_t kOpaque = 0xFF000000;

// Sorts the caller's list in place and needs at least one value. An even count gives the upper
// middle: 10, 20, 30, 40 yields 30.
int Median(std::vector<int>& values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int64_t SampleBackgroundColor(const uint8_t* pixels, int width, int height, int stride, const OcrPixelBox& box) {
    if (!pixels || width <= 0 || height <= 0)
        return kNoColour;
    const int left = std::max(0, static_cast<int>(box.x) - kMargin);
    const int top = std::max(0, static_cast<int>(box.y) - kMargin);
    const int right = std::min(static_cast<int>(box.x + box.width) + kMargin, width - 1);
    const int bottom = std::min(static_cast<int>(box.y + box.height) + kMargin, height - 1);
    std::vector<int> blue, green, red;
    for (int row = top; row <= bottom; row += kStep) {
        for (int column = left; column <= right; column += kStep) {
            // With x 10 and width 20, left is 7 and right is 33, so a middle row samples columns
            // 7, 9, 31 and 33.
            const bool inRing = column <= left + kRingDepth || column >= right - kRingDepth ||
                                row <= top + kRingDepth || row >= bottom - kRingDepth;
            if (!inRing)
                continue;
            const uint8_t* p = pixels + static_cast<size_t>(row) * static_cast<size_t>(stride) + 4 * column;
            blue.push_back(p[0]);
            green.push_back(p[1]);
            red.push_back(p[2]);
        }
    }
    // A box wholly outside the bitmap leaves the loops without a pass and ends here.
    if (blue.empty())
        return kNoColour;
    return kOpaque + (int64_t(Median(red)) << 16) + (int64_t(Median(green)) << 8) + Median(blue);
}
