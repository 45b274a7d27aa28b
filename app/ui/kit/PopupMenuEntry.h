// PopupMenuEntry: one entry of a popup menu: a label with an optional shortcut after a
// tab, an optional picture column, a check mark, and sub-entries shown as a sub-menu.
// Of the row fields, highlighted is the hot entry, checked the chosen one and mark the
// check mark.
#pragma once

#include <QImage>

#include "ui/kit/DropDownItem.h"

class PopupMenuEntry : public DropDownItem {
public:
    explicit PopupMenuEntry(QString text = {}, int commandId = 0);

    void Draw(QPainter& painter, int offset) const override;
    QSize Measure() const override;
    DropDownItem* AddSubItem(const QString& text, int commandId) override;

    // The label and the shortcut (with its leading tab) of the text.
    QString Label() const;
    QString Shortcut() const;
    PopupMenuEntry* SubItem(int index) const;

    int resultId = 0;
    QImage normalImage;
    QImage checkedImage;
    uint32_t checkMarkColor;
    uint32_t checkedTextColor;
};
