// The scan a page is made of: a page that shows nothing but one JPEG image over its whole box,
// upright and unmirrored, is read from the image's own pixels (decoded once, in grey, at the
// scan's resolution) instead of being rendered. What the recogniser then finds stands in the
// page's display pixels at that resolution.
#pragma once

#include <QImage>

class IPDF_Page;

// The pixels of the page's one image as they cover the display of the page, in 8-bit grey;
// null when the page is not such a scan, or when a small rendering of the page does not show
// the image upright (turned, mirrored, recoloured or masked by the page), so that only the
// page's rendering says what it shows.
QImage UprightScanOf(IPDF_Page& page);
