// The selector of which pages of a range a page dialog keeps: index 0 every page, 1 the odd
// page numbers, 2 the even page numbers; opened on index 0.
#pragma once

class ComboBox;
class QRect;
class QWidget;

ComboBox* NewSubsetSelector(int controlId, QWidget* parent, const QRect& place);
