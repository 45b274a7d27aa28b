// Signing from the page view: the sign dialog over a copy of the saved document for a field
// of one of its pages; the signed copy opens in a new tab.
#pragma once

#include <QRectF>

class PdfView;

enum class SigningKind { Sign, CertifyVisible, CertifyHidden };

// How signing starts: from a command or a field's click (the sign dialog), or from a field
// just dragged out (at once with the last ID when "InstantSign" is on).
enum class SigningStart { Dialog, DraggedField };

// What the "Signature" tool is made current with, which says how the field the user drags out
// is signed: Place Signature's (as a dragged field), or in the sign dialog to sign or certify.
enum SignatureFieldArgument : int { kFieldAsDragged = 1, kFieldSignInDialog = 2, kFieldCertifyInDialog = 3 };

// field: page space, points. The signed copy opens in a new tab; a replaced source is read
// again in its own tabs through the host's reloader (without one it opens in a new tab).
void SignPageOnCopy(PdfView& view, int pageIndex, const QRectF& field, SigningKind kind,
                    SigningStart start = SigningStart::Dialog);
