// NavPanelContainer: the header window above each view of the navigation panel: the panel's
// title and, for most panels, a row of tool buttons. A click on a button sends its command
// to OnCommand; a button with a menu opens the header's options menu under itself and sends
// the chosen command the same way.
#pragma once

#include <QString>
#include <QWidget>

#include <memory>

#include "panels/navpanel/PanelButtonRow.h"

class CVktEdt_PopupMenu;

class NavPanelContainer : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTitleTop = 12;
    static constexpr int kTitleLeft = 8;
    static constexpr int kTitleOnlyBottom = 40;
    static constexpr int kRowTop = 67;
    static constexpr int kRowBottomMargin = 12;

    NavPanelContainer(const QString& title, QWidget* parent);
    ~NavPanelContainer() override;

    const QString& Title() const { return title_; }
    // The height the header needs at that width: the title alone, or the title above the row
    // wrapped at the width.
    virtual int MeasureTitle(int width);
    // Enables or disables the buttons that act on the selected item of the view.
    virtual void EnableItemButtons(int) {}
    PanelButtonRow* Row() const { return row_.get(); }

protected:
    // Headers with tool buttons make their row here, before the first layout.
    void SetRow(std::unique_ptr<PanelButtonRow> row);
    // A button's (or its menu's) command.
    virtual void OnCommand(int) {}
    // Fills the drop-down of a button with a menu.
    virtual void FillButtonMenu(int, CVktEdt_PopupMenu&) {}

    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void LayoutRow(int width);
    void RunButtonMenu(const PanelButton& button);

    QString title_;
    std::unique_ptr<PanelButtonRow> row_;
    int pressedCommand_ = 0;
};
