// PanelButtonRow: the windowless icon buttons of a navigation panel header, as a wrapping row.
// The owning window lays the buttons out, paints them and passes them its mouse: the row only
// keeps their places and states. Buttons are addressed by their command ids.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

#include <cstdint>
#include <vector>

class QPainter;

struct PanelButton {
    int command = 0;
    QString tooltip;
    const QImage* normal = nullptr;  // owned by the theme
    const QImage* hover = nullptr;   // shown while hot; null: the normal image
    bool hasMenu = false;            // shows a drop-down marker and opens a menu on click
    QRect rect;
    bool visible = true;
    bool enabled = true;
    bool checked = false;
    bool hot = false;
};

class PanelButtonRow {
public:
    // padding: space around the image inside a button; minimumSide: the smallest button side.
    PanelButtonRow(int spacing, int padding, int minimumSide);

    PanelButton& Add(int command, const QString& tooltip, const QImage* normal, const QImage* hover = nullptr);
    // Places the visible buttons from the origin, wrapping at the limit (0: never).
    void Layout(QPoint origin, int wrapWidth = 0);
    // The union of the visible buttons; empty when none is laid out.
    QRect Bounds() const;

    PanelButton* Find(int command);
    const PanelButton* Find(int command) const;
    // The visible button at the point, or null.
    PanelButton* HitTest(QPoint point);
    void SetEnabled(int command, bool enabled);
    void SetVisible(int command, bool visible);
    // Checks the one button (0: none) and unchecks the others.
    void CheckOnly(int command);
    // Makes the button under the point the hot one; true when that changed anything.
    bool SetHotAt(QPoint point);
    bool ClearHot();

    // Fills the checked and hot buttons' backgrounds (rounded), then draws the images; a
    // disabled button is drawn faded.
    void Paint(QPainter& painter, uint32_t hotFill, uint32_t checkedFill) const;

    std::vector<PanelButton>& Buttons() { return buttons_; }
    const std::vector<PanelButton>& Buttons() const { return buttons_; }

private:
    QSize ButtonSize(const PanelButton& button) const;

    int spacing_;
    int padding_;
    int minimumSide_;
    std::vector<PanelButton> buttons_;
};
