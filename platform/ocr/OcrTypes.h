// What text recognition hands back: lines and words with pixel boxes, and what is installed.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

struct OcrTextWord {
    QString text;
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
};

// One recognised line; its box is the union of its word boxes (all zero without words), in
// pixels of the recognised bitmap with the origin at its top-left corner.
struct OcrTextLine {
    QString text;
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    // Where the line's letters stand: the baseline's height at the box's left edge, in the same
    // pixels; the bottom of the box when the recogniser found no baseline.
    float baseline = 0;
    std::vector<OcrTextWord> words;
};

struct OcrAvailability {
    bool available = false;
    // The largest bitmap side the recogniser takes; 0 when it sets none.
    uint32_t maxImageDimension = 0;
    // The recogniser codes whose trained data is installed ("eng", "chi_sim"...).
    QStringList codes;
};
