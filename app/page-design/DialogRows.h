// Small builders the page-mark dialogs share for their own rows.
#pragma once

#include <QRect>
#include <QString>

#include <initializer_list>

class ComboBox;
class RadioButton;
class SpinEdit;
class QWidget;

// A radio button of a choice at a place of the dialog.
RadioButton* NewRadio(QWidget* parent, const QString& text, const QRect& place);
// Each button unchecks the others when it becomes checked.
void GroupRadios(std::initializer_list<RadioButton*> buttons);
ComboBox* NewSelector(QWidget* parent, int id, const QRect& place);
SpinEdit* NewNumberField(QWidget* parent, int id, int minimum, int maximum, const QString& unit, const QRect& place);
