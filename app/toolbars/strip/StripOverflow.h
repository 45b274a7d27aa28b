// StripOverflow: the "more" button at the end of a tab tool strip too narrow for its tab.
// The buttons that gave way are listed in its menu in the order of the strip; an entry does
// what a click on its button does, and what that button would open below itself opens
// below the "more" button. The folded buttons belong to one group of the strip (its current
// one); they are hidden while folded and shown again when unfolded. UI thread only.
#pragma once

#include <QPoint>
#include <QRect>

#include <memory>
#include <vector>

class QPainter;
class QWidget;
class ToolbarButtonGroup;
class ToolbarButtonItem;
class ToolbarMenuButtonItem;

class StripOverflow {
public:
    // The button lives on the strip, which paints, hit-tests and places it through this object.
    explicit StripOverflow(QWidget* strip);
    ~StripOverflow();
    StripOverflow(const StripOverflow&) = delete;
    StripOverflow& operator=(const StripOverflow&) = delete;

    // Hides the item of the group and lists it. Every folded item comes from the same group.
    void Fold(const ToolbarButtonGroup& group, ToolbarButtonItem* item);
    // Shows every folded item again and empties the list.
    void Unfold();
    bool IsShown() const { return !folded_.empty(); }
    // The folded items in the group's order.
    std::vector<ToolbarButtonItem*> Folded() const;

    // The width the button adds after the last button, its gap included; 0 while not shown.
    int ExtraWidth(int spacing) const;
    // Places the button after the group's rectangle, as tall as the group.
    void Place(const QRect& groupRect, int spacing);
    ToolbarMenuButtonItem& Button() const { return *button_; }
    // The button when it is shown and holds the point.
    ToolbarButtonItem* HitTest(QPoint point) const;
    void Paint(QPainter& painter) const;

    // The menu of the folded items under the button; the chosen one runs as if clicked.
    void OpenMenu();

private:
    QWidget* strip_;
    std::unique_ptr<ToolbarMenuButtonItem> button_;
    const ToolbarButtonGroup* group_ = nullptr;
    std::vector<ToolbarButtonItem*> folded_;
};
