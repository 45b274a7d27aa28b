// TextRecognition: the dialogs that recognise the text of a document, which stand above the
// page view. The frame registers the opener with the host (AppHostCore::SetTextRecognitionOpener);
// without one the view's recognition commands do nothing.
#pragma once

#include <functional>

class QWidget;
class DocumentInterface;

enum class TextRecognitionKind { RecognizeText, DoubleLayer };

// Opens the dialog of that kind for the document, modal over parent.
using TextRecognitionOpener = std::function<void(QWidget* parent, DocumentInterface* document, TextRecognitionKind)>;
