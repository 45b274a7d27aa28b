// The crop and split command of a page view: asks for the right to change the document,
// runs the crop and split dialog on the view's page, and crops the chosen pages or goes to
// the tiles the dialog made.
#pragma once

class CVktEdt_PDFView;
class QWidget;

void RunCropPagesCommand(CVktEdt_PDFView& view, QWidget* parent);
