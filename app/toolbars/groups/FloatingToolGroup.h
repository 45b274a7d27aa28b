// FloatingToolGroup: a small rounded window over the page view that holds one part of the tool
// pane (its content): the File drop-down, the zoom box or the tab selector. It sits where
// the automatic placement puts it until the user drags it by its margin; from then on its
// offset from the view's top left is kept in the settings store (section "FileFloatBar",
// "ZoomFloatBar" or "TabFloatBar": "PosX", "PosY") and it stays inside the view. Its context
// menu closes it ("Dismissed" 1) until the settings menu or the UI configuration brings it
// back.
//
// The group is a child of its anchor, the active page view, which paints its shadow through
// the overlay shadows. UI thread only.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

#include "base/settings/SettingsTable.h"

class FloatingGroupContent;

class FloatingToolGroup : public QWidget {
    Q_OBJECT
public:
    // The context menu's one entry.
    static constexpr int kCloseCommand = 34891;
    static constexpr int kCorner = 8;
    static constexpr float kShadowRadius = 4.0f;
    static constexpr int kShadowKind = 1;

    // The group takes the content; parent is where it lives until it gets an anchor.
    FloatingToolGroup(const setting::FloatBarSettings& settings, std::unique_ptr<FloatingGroupContent> content,
                      QWidget* parent);
    ~FloatingToolGroup() override;

    FloatingGroupContent* Content() const { return content_.get(); }

    // The content's size plus the margins, the height raised to the minimum height.
    QSize GetGroupSize() const;
    void SetMinimumGroupHeight(int height) { minimumHeight_ = height; }

    void Show();
    void Hide();
    bool IsShownFlag() const { return shown_; }

    bool IsDismissed();
    bool IsUserPlaced();
    void SetDismissed(bool dismissed);

    // Moves the group into the anchor (a page view, or the window's own area).
    void SetAnchor(QWidget* anchor);

    void SetShadowEnabled(bool enabled);

    // A user-placed group goes back to its stored offset, kept inside the anchor.
    void Reposition(bool bringToTop);
    void RefreshPlacement();
    // Places the group at a point of the anchor; only raises it when it is there already.
    void MoveTo(QPoint point);
    void LayoutContent();

    // Told when the user closed the group from its context menu.
    void SetClosedCallback(std::function<void()> closed) { closed_ = std::move(closed); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void LoadSettings();
    void UpdateShadow(bool show);
    void CloseFromMenu();

    const setting::FloatBarSettings& settings_;
    std::unique_ptr<FloatingGroupContent> content_;
    bool dragging_ = false;
    QPoint dragStartCursor_;
    QPoint dragStartPosition_;
    bool shown_ = false;
    bool shadowEnabled_ = true;
    int minimumHeight_ = 0;
    bool settingsLoaded_ = false;
    bool dismissed_ = false;
    int savedX_ = -1;
    int savedY_ = -1;
    std::function<void()> closed_;
};
