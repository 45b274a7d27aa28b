// The properties every annotation shares, read from and written to its dictionary: colours
// (0x00BBGGRR), border, dash array, measurement intent, leader line, line endings, the
// rectangle and the field name of widgets.
#pragma once

#include <mupdf/pdf.h>

#include <optional>
#include <string>
#include <vector>

namespace pdsdk::annot {

// Left, bottom, right, top as stored (not normalised); zeros without an array.
struct Box {
    float left = 0;
    float bottom = 0;
    float right = 0;
    float top = 0;

    Box Normalized() const;
    bool Contains(float x, float y) const { return x >= left && x <= right && y >= bottom && y <= top; }
};

Box ReadRectRaw(pdf_obj* dict);
Box ReadRect(pdf_obj* dict);  // normalised
void WriteRect(pdf_obj* dict, const Box& box);

// The colour under key (C or IC): nullopt when absent; an array of another length gives
// fallback unchanged.
std::optional<int> ReadColor(pdf_obj* dict, const char* key, int fallback);
void WriteColor(pdf_obj* dict, const char* key, int color);
// A colour for a content stream: red, green and blue from 0 to 1.
struct Rgb {
    double r, g, b;
};
Rgb ToRgb(int color);

float ReadOpacity(pdf_obj* dict);

constexpr int kMaxBorderWidth = 30;
int ReadBorderWidth(pdf_obj* dict);
void WriteBorderWidth(pdf_obj* dict, int width);
int ReadBorderStyle(pdf_obj* dict);
void WriteBorderStyle(pdf_obj* dict, int style);
// The dash array of the border as integers: /Border's fourth entry when /Border is an
// array (none when it is shorter), else /BS /D.
std::vector<int> ReadDashArray(pdf_obj* dict);
void WriteDashArray(pdf_obj* dict, const std::vector<int>& dashes);

int ReadMeasureIntent(pdf_obj* dict);
void WriteMeasureIntent(pdf_obj* dict, int intent);

// Line endings of /LE (a single name serves both ends).
int ReadLineEnding(pdf_obj* dict, int which);
void WriteLineEnding(pdf_obj* dict, int which, int ending);

// Widgets: the field type walking up /Parent, and the dotted full field name (UTF-8).
bool IsSignatureField(pdf_obj* dict);
std::string FieldFullName(pdf_obj* dict);

}  // namespace pdsdk::annot
