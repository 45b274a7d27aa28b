#include "page-design/DialogRows.h"

#include "base/lang/Localize.h"
#include "ui/kit/CVktEdt_ComboBox.h"
#include "ui/kit/CVktEdt_RadioButton.h"
#include "ui/kit/CVktEdt_SpinEdit.h"

CVktEdt_RadioButton* NewRadio(QWidget* parent, const QString& text, const QRect& place) {
    auto* button = new CVktEdt_RadioButton(text, parent);
    button->setGeometry(place);
    return button;
}

void GroupRadios(std::initializer_list<CVktEdt_RadioButton*> buttons) {
    for (CVktEdt_RadioButton* button : buttons) {
        for (CVktEdt_RadioButton* peer : buttons)
            button->AddToGroup(peer);
    }
}

CVktEdt_ComboBox* NewSelector(QWidget* parent, int id, const QRect& place) {
    auto* selector = new CVktEdt_ComboBox(parent);
    selector->SetControlId(id);
    SetControlId(selector, id);
    selector->setGeometry(place);
    return selector;
}

CVktEdt_SpinEdit* NewNumberField(QWidget* parent, int id, int minimum, int maximum, const QString& unit,
                                 const QRect& place) {
    auto* field = new CVktEdt_SpinEdit(true, parent);
    field->SetControlId(id);
    SetControlId(field, id);
    field->SetRange(minimum, maximum);
    if (!unit.isEmpty())
        field->SetUnit(unit);
    field->setGeometry(place);
    return field;
}
