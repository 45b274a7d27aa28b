// The selector of which pages of a range a page dialog keeps: index 0 every page, 1 the odd
// page numbers, 2 the even page numbers; opened on index 0.
#pragma once

class CVktEdt_ComboBox;
class QRect;
class QWidget;

CVktEdt_ComboBox* NewSubsetSelector(int controlId, QWidget* parent, const QRect& place);
