// ToolStylePanel: what the style panels on the tool strip's buttons share: a window that
// never takes the focus, hides itself once the mouse has left it and the zone of the button
// above it (unless pinned, or while something of it holds the mouse), and a title band with
// its pin button and separator.
#pragma once

#include <QBasicTimer>
#include <QRect>
#include <QWidget>

class ToolStylePanel : public QWidget {
public:
    static constexpr int kAutoHideMs = 120;
    static constexpr int kTitleHeight = 46;

    ToolStylePanel();

    bool IsPinned() const { return pinned_; }

protected:
    void TogglePin();
    // Paints the title band of a panel of that width, the pin lit while hovered or pinned.
    void PaintTitleBand(QPainter& painter, const QString& title, int width, const QRect& pin, bool pinHovered) const;
    // Whether something of the panel (a slider drag) keeps it shown wherever the mouse is.
    virtual bool HoldsOpen() const { return false; }
    // The panel went out of sight: rows collapse, lists close.
    virtual void OnHidden() = 0;

    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    // Whether the cursor is on the panel or in the zone of the button above it.
    bool CursorNear() const;

    bool pinned_ = false;
    QBasicTimer autoHide_;
};
