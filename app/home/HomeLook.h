// The theme values the home page and its file lists paint with: palette colours and sizes by
// slot, the home-page icons, and the UI font. Each has a plain fallback for a theme that is
// not made yet, so the windows also paint in tests that set up no theme.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>

namespace home_look {

QColor Color(int slot);
int Metric(int slot);
// A font size slot in points (the theme stores these as floats).
float FontSize(int slot);
// The theme's UI face at that size; bold when asked.
QFont Font(float points, bool bold = false);
// Home-page icon n (1-based); null when the set is not loaded or n is outside it.
const QImage* HomeIcon(int n);
// Page `page` of an icon resource at that size; a null image when it is missing.
QImage ResourcePicture(int resource, int page, int width, int height);

}  // namespace home_look
