// The crop and split command of a page view: asks for the right to change the document,
// runs the crop and split dialog on the view's page, and crops the chosen pages or goes to
// the tiles the dialog made.
#pragma once

class PdfView;
class QWidget;

void RunCropPagesCommand(PdfView& view, QWidget* parent);
