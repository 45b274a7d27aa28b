// NavPanelContainer: the header window above each view of the navigation panel: the panel's
// title and, for most panels, a row of tool buttons. A click on a button sends its command
// to OnCommand; a button with a menu opens the header's options menu under itself and sends
// the chosen command the same way.
#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <span>

#include "panels/navpanel/PanelButtonRow.h"

class ItemFocus;
class PopupMenu;

class NavPanelContainer : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTitleTop = 12;
    static constexpr int kTitleLeft = 8;
    static constexpr int kTitleOnlyBottom = 40;
    static constexpr int kRowTop = 67;
    static constexpr int kRowBottomMargin = 12;
    // The tool buttons of a header row.
    static constexpr int kRowSpacing = 4;
    static constexpr int kRowPadding = 4;
    static constexpr int kRowButtonSide = 32;
    // The button that opens the header's menu, in every header that has one.
    static constexpr int kOptionsCommand = 34324;

    // One tool button of a header row: its command, the string number of its tooltip and its
    // normal and hover pictures (numbers in the header's icon set; hover 0: none).
    struct RowButton {
        int command;
        unsigned tooltip;
        int normal;
        int hover;
    };
    // The picture of a number in the header's icon set.
    using IconLookup = std::function<const QImage*(int)>;

    NavPanelContainer(const QString& title, QWidget* parent);
    ~NavPanelContainer() override;

    const QString& Title() const { return title_; }
    // The height the header needs at that width: the title alone, or the title above the row
    // wrapped at the width.
    virtual int MeasureTitle(int width);
    // Enables or disables the buttons that act on the selected item of the view.
    virtual void EnableItemButtons(int) {}
    PanelButtonRow* Row() const { return row_.get(); }
    // The theme changed: headers that keep theme colours take them again; all repaint.
    virtual void ApplyTheme() { update(); }

protected:
    // Headers with tool buttons make their row here, before the first layout.
    void SetRow(std::unique_ptr<PanelButtonRow> row);
    // Makes the row of these buttons in the header's metrics; the Options button gets the
    // drop-down of the header's menu.
    void MakeRow(std::span<const RowButton> buttons, const IconLookup& icon);
    // Where the row starts; below the title unless the header puts something between.
    void SetRowTop(int top);
    int RowTop() const { return rowTop_; }
    // A button's (or its menu's) command.
    virtual void OnCommand(int) {}
    // Fills the drop-down of a button with a menu.
    virtual void FillButtonMenu(int, PopupMenu&) {}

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
    ItemFocus* focus_ = nullptr;
    int rowTop_ = kRowTop;
    int pressedCommand_ = 0;
};
