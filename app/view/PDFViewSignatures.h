// Signing from the page view: the sign dialog over a copy of the saved document for a field
// of one of its pages; the signed copy opens in a new tab.
#pragma once

#include <QRectF>

class CVktEdt_PDFView;

enum class SigningKind { Sign, CertifyVisible, CertifyHidden };

// field: page space, points.
void SignPageOnCopy(CVktEdt_PDFView& view, int pageIndex, const QRectF& field, SigningKind kind);
