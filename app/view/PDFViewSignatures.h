// Signing from the page view: the sign dialog over a copy of the saved document for a field
// of one of its pages; the signed copy opens in a new tab.
#pragma once

#include <QRectF>

class CVktEdt_PDFView;

// field: page space, points. certify: a certifying signature instead of an approval one.
void SignPageOnCopy(CVktEdt_PDFView& view, int pageIndex, const QRectF& field, bool certify);
