// The export-as-images commands: ask for a folder, export the document as it is shown under
// the progress dialog, say what was written and what failed, and offer to open the folder.
#pragma once

#include "pages/PageImageFiles.h"

class iVktEdt_Document;
class QWidget;

void RunExportPageImages(iVktEdt_Document& document, ImageFormat format, QWidget* parent);
