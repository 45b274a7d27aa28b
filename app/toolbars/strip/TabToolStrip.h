// TabToolStrip: the small rounded bar near the top of a page view that shows the buttons of
// the tool pane's current tab. It keeps one button group per tab, built the first time the
// tab is selected and kept for the strip's life, paints only the current one, hands mouse
// events and the router's update passes to its buttons and shows their tooltips. Its
// buttons send their commands to the strip's parent view through the window's command
// router; the view gives the drop-down buttons their click callbacks.
//
// Tab indexes: 0 Read .. 6 Tool (TabButtonSets.h), then the custom tab of the UI
// configuration (kCustomTabIndex), then the plugins' ribbon tabs in registration order. The
// plugins' ribbon buttons follow the buttons of their tab. UI thread only.
#pragma once

#include <functional>
#include <utility>

#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

#include "toolbars/framework/ToolbarButtonItem.h"
#include "toolbars/strip/StripOverflow.h"
#include "toolbars/strip/TabButtonSets.h"

class ItemFocus;
class ToolbarButtonRow;
class ToolbarConfiguration;

class TabToolStrip : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCustomTabIndex = kFixedTabCount;
    static constexpr int kTabCount = kFixedTabCount + 1;
    static constexpr int kButtonSpacing = 8;
    static constexpr int kCorner = 10;
    // Margins around the buttons (toolbar metrics B and C).
    static constexpr int kMarginX = 10;
    static constexpr int kMarginY = 4;
    // Tabs whose buttons may give way when the strip is too narrow, in the order they go.
    static constexpr int kReadCollapse[] = {34722, 34723, 34724, 34725};
    static constexpr int kCommentCollapse[] = {34722, 34723, 34721};

    // The configuration (hidden buttons, custom tab) is read when a tab is built and when
    // the strip is fitted; null means none. It must outlive the strip.
    explicit TabToolStrip(QWidget* view, const ToolbarConfiguration* configuration = nullptr);
    ~TabToolStrip() override;

    // Makes the tab current, building its buttons on first use; false (the previous tab
    // stays) for an index out of range or a custom tab without buttons.
    bool SelectTab(int index);
    int CurrentIndex() const { return current_; }
    // The command of the current tab's button; -1 without one.
    int GetCurrentTabCommand() const;
    // Shows every button the configuration does not hide, then, until the strip fits the
    // width, folds the tab's optional buttons and then buttons from its end into the "more"
    // menu at its end; true when it folded some.
    bool FitToWidth(int width);
    // The current buttons laid out at the margins, plus the margins; empty without a tab.
    QSize GetIdealSize();
    void RecalcLayout();

    ToolbarButtonRow* CurrentGroup() const;
    ToolbarButtonItem* GetButtonAt(int index) const;
    ToolbarButtonItem* FindButton(int id) const;
    // The visible button at the point, the "more" button included.
    ToolbarButtonItem* HitTest(QPoint point) const;
    // The buttons Tab and the arrows stop at: the current tab's, then "more" when shown.
    std::vector<ToolbarButtonItem*> TabStops() const;
    ItemFocus& Focus() const { return *focus_; }
    ToolbarButtonItem* GetHotButton() const;
    // The union of the visible buttons, in the strip's coordinates; empty without a tab.
    QRect ButtonsRect() const;
    // The "more" button and the buttons of the current tab that gave way to it.
    const StripOverflow& Overflow() const { return overflow_; }
    StripOverflow& Overflow() { return overflow_; }
    void SetButtonPopup(int id, QWidget* popup);
    void SetButtonIcons(int id, const QImage* image, const QImage* checkedImage);
    void UpdateButton(int id, bool hot, bool checked);
    // Every built tab up to the current one: the first button with the id gets the callback.
    void SetButtonCallback(int id, ToolbarButtonItem::ClickCallback callback);
    // The router's update pass for the current tab's buttons; the owner's own pass runs after it.
    void UpdateCommandStates();
    void SetAfterUpdatePass(std::function<void()> pass) { afterUpdatePass_ = std::move(pass); }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

public:
    // The Protect tab's two drop-downs, made the first time a builder asks (once per strip,
    // owned by it, parented to the strip's window).
    ProtectPopups EnsureProtectPopups();

    // The fixed tabs, the custom tab and the live plugin tabs.
    static int TabCount();

private:
    std::unique_ptr<ToolbarButtonRow> BuildGroup(int index);
    int AddPluginButtons(ToolbarButtonRow& group, int32_t tabSlot);
    void ApplyThemeColors();
    QStringList HiddenIds() const;
    void ConnectRouter();
    // Lays the current group out at the margins and puts the "more" button after it.
    void LayOutButtons();
    bool FitsIn(int width);

    const ToolbarConfiguration* configuration_;
    std::vector<std::unique_ptr<ToolbarButtonRow>> groups_;
    int current_ = -1;
    QPointer<QObject> router_;
    std::function<void()> afterUpdatePass_;
    QPointer<QWidget> signaturePopup_;
    QPointer<QWidget> redactionPopup_;
    StripOverflow overflow_;
    ItemFocus* focus_ = nullptr;
};
