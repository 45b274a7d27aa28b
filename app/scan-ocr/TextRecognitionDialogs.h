// Registers the text recognition dialogs with the host, so that the page view's "Text
// Recognize" and "Double-layer PDF" commands open them.
#pragma once

#include <QString>

#include <functional>

class AppHostCore;
class QWidget;

// Opens the multi-file double-layer task for the document's file, when the double-layer dialog
// hands over to it.
using DoubleLayerBatchRunner = std::function<void(QWidget* parent, const QString& path)>;

void InstallTextRecognitionDialogs(AppHostCore& host, DoubleLayerBatchRunner batchRunner = {});
