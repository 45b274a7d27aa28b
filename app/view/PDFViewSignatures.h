// Signing from the page view: the sign dialog over a copy of the saved document for a field
// of one of its pages; the signed copy opens in a new tab.
#pragma once

#include <QRectF>
#include <QString>

#include <functional>

class CVktEdt_PDFView;

enum class SigningKind { Sign, CertifyVisible, CertifyHidden };

// How signing starts: from a command or a field's click (the sign dialog), or from a field
// just dragged out (at once with the last ID when "InstantSign" is on).
enum class SigningStart { Dialog, DraggedField };

// field: page space, points. The signed copy opens in a new tab; a replaced source is read
// again in its own.
void SignPageOnCopy(CVktEdt_PDFView& view, int pageIndex, const QRectF& field, SigningKind kind,
                    SigningStart start = SigningStart::Dialog);

// How the tabs showing a file are read again once the file was replaced by its signed self;
// set by the main window. Until then the replaced file opens in a tab of its own.
void SetReplacedFileReloader(std::function<void(const QString& path)> reloader);
