// DocumentCompression: the optimizer dialog, which stands above the page view.
// The frame registers its opener with the host
// (AppHostCore::SetDocumentCompressOpener); without one the view's compress
// command does nothing.
#pragma once

#include <functional>

class QWidget;
class DocumentInterface;

// Opens the optimizer on the document's file, modal over parent.
using DocumentCompressOpener = std::function<void(QWidget* parent, DocumentInterface* document)>;
