/*
 * Builds the kit's radio buttons, selectors and number fields for the page-mark dialogs, each made
 * as a child of the given parent, which owns it, and placed by the caller's rectangle.
 */
#include "page-design/DialogRows.h"

#include "base/lang/Localize.h"
#include "ui/kit/ComboBox.h"
#include "ui/kit/RadioButton.h"
#include "ui/kit/SpinEdit.h"

RadioButton* NewRadio(QWidget* parent, const QString& text, const QRect& place) {
    auto* button = new RadioButton(text, parent);
    button->setGeometry(place);
    return button;
}

// Links by walking the list against itself, so the link runs both ways between two buttons. Three
// buttons make nine calls, a button's call with itself included.
void GroupRadios(std::initializer_list<RadioButton*> buttons) {
    for (RadioButton* button : buttons) {
        for (RadioButton* peer : buttons)
            button->AddToGroup(peer);
    }
}

ComboBox* NewSelector(QWidget* parent, int id, const QRect& place) {
    auto* selector = new ComboBox(parent);
    selector->SetControlId(id);
    SetControlId(selector, id);
    selector->setGeometry(place);
    return selector;
}

SpinEdit* NewNumberField(QWidget* parent, int id, int minimum, int maximum, const QString& unit, const QRect& place) {
    auto* field = new SpinEdit(true, parent);
    field->SetControlId(id);
    SetControlId(field, id);
    field->SetRange(minimum, maximum);
    if (!unit.isEmpty())
        field->SetUnit(unit);
    field->setGeometry(place);
    return field;
}
