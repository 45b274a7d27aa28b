/*
 * Builds the combo box that narrows a page range to all, odd or even pages.
 */
#include "pages/SubsetSelector.h"

#include <QRect>

#include "base/lang/LanguageLayer.h"
#include "base/lang/Localize.h"
#include "base/resources/StringTable.h"
#include "ui/kit/ComboBox.h"

ComboBox* NewSubsetSelector(int controlId, QWidget* parent, const QRect& place) {
    auto* selector = new ComboBox(parent);
    selector->SetControlId(controlId);
    SetControlId(selector, controlId);
    selector->setGeometry(place);
    // The all-pages entry has to be added first, because SetCurSel(0) below makes it the starting
    // choice.
    selector->AddString(LoadLangString(strings::kAllPagesInRange));
    selector->AddString(LoadLangString(strings::kOddPagesOnly));
    selector->AddString(LoadLangString(strings::kEvenPagesOnly));
    selector->SetCurSel(0);
    return selector;
}
