// Small builders the page-mark dialogs share for their own rows.
#pragma once

#include <QRect>
#include <QString>

#include <initializer_list>

class CVktEdt_ComboBox;
class CVktEdt_RadioButton;
class CVktEdt_SpinEdit;
class QWidget;

// A radio button of a choice at a place of the dialog.
CVktEdt_RadioButton* NewRadio(QWidget* parent, const QString& text, const QRect& place);
// Each button unchecks the others when it becomes checked.
void GroupRadios(std::initializer_list<CVktEdt_RadioButton*> buttons);
CVktEdt_ComboBox* NewSelector(QWidget* parent, int id, const QRect& place);
CVktEdt_SpinEdit* NewNumberField(QWidget* parent, int id, int minimum, int maximum, const QString& unit,
                                 const QRect& place);
