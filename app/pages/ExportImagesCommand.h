// The export-as-images commands: ask for a folder, export the document as it is shown under
// the progress dialog, say what was written where and what failed, and offer to show the
// images in the file manager. The images go into a folder named after the document inside the
// chosen one, which the summary names.
#pragma once

#include <QString>

#include "pages/PageImageFiles.h"

class DocumentInterface;
class QWidget;
struct PageImagesExportResult;

// How many images were written into which folder, and which pages failed.
QString ExportSummary(const PageImagesExportResult& result, const QString& folder);

void RunExportPageImages(DocumentInterface& document, ImageFormat format, QWidget* parent);
