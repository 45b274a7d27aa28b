// Reading what the print code wrote with independent tools: page counts through qpdf,
// pages rendered by pdftoppm, and small grey thumbnails to tell pages apart.
#pragma once

#include <QImage>
#include <QRect>
#include <QString>

#include <filesystem>
#include <vector>

namespace print_test {

void StartQtAndEngine();

// Page number (1-based) rendered in grey by pdftoppm.
QImage RenderPage(const std::filesystem::path& pdf, int page, int dpi);
// The part of an image reduced to a fixed small size.
QImage Thumbnail(const QImage& image, const QRect& part);
QImage Thumbnail(const QImage& image);
// Mean absolute grey difference of two thumbnails.
double Difference(const QImage& a, const QImage& b);
// The index of the candidate closest to the image.
int BestMatch(const QImage& thumbnail, const std::vector<QImage>& candidates);
// Mean grey level: 255 for white.
double Brightness(const QImage& thumbnail);

std::filesystem::path Corpus(const char* file);

}  // namespace print_test
