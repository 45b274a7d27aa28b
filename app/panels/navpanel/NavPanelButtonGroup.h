// NavPanelButtonItem and NavPanelButtonGroup: the navigation panel's column of panel buttons,
// built on the toolbar button framework. A button is its picture with padding around it (it
// shows no text); the column paints a rounded block under the checked button (the accent)
// and under the hot one, then the buttons, the checked one with its checked picture.
#pragma once

#include <QPoint>
#include <QSize>

#include "toolbars/framework/ToolbarButtonGroup.h"
#include "toolbars/framework/ToolbarButtonItem.h"

class NavPanelButtonItem : public ToolbarButtonItem {
public:
    static constexpr int kDefaultPadding = 4;

    void SetImagePadding(int horizontal, int vertical);
    // The normal picture and the padding around it; 0 x 0 without a picture.
    QSize CalcSize(bool showText) const override;

private:
    int paddingX_ = kDefaultPadding;
    int paddingY_ = kDefaultPadding;
};

class NavPanelButtonGroup : public ToolbarButtonGroup {
public:
    static constexpr int kSpacing = 4;

    // A vertical column; no button is smaller than minimumSide square.
    NavPanelButtonGroup(QWidget* owner, int minimumSide);

    // The blocks under the checked and the hot button, in the theme's colours, then the
    // buttons.
    void Paint(QPainter& painter) override;
    // Moves every button horizontally so that it is centred between left and right.
    void CentreHorizontally(int left, int right);
    // Checks the one button (0: none) and unchecks the others.
    void CheckOnly(int id);
    // The enabled button under the point becomes the hot one; the button that was hot is
    // told it was left. True when that changed anything.
    bool SetHotAt(QPoint point);
    bool ClearHot();
};
