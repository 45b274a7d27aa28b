// Writing field values through MuPDF's widget functions. Every change renews the
// appearances of the page's widgets, so that what is drawn and saved shows the new value.
#pragma once

#include <string>
#include <vector>

#include "implementation/formfill/form_widgets.h"

namespace pdsdk::forms {

// Sets the widget's field to a UTF-8 value: text for text fields, the export value for
// choice fields, the state name ("Off" or an on state) for check boxes and radio buttons.
bool SetWidgetValue(pdf_page* page, const WidgetInfo& widget, const std::string& value);

// Turns a check box or radio button on or off, as a click does.
bool ToggleWidget(pdf_page* page, const WidgetInfo& widget);

// The export values of a choice field, in order.
std::vector<std::string> ChoiceValues(const WidgetInfo& widget);
// The texts a choice field shows for its options, in the same order.
std::vector<std::string> ChoiceLabels(const WidgetInfo& widget);

// The longest text a text field accepts; 0 when it has no limit.
int MaxTextLength(const WidgetInfo& widget);

}  // namespace pdsdk::forms
