// CaptionTabBar: the document tabs in the main window's caption, one per document window (or
// other embedded window), with a close box each, a new-tab button after them and, when the
// tabs no longer fit at their smallest width, an overflow button listing every tab.
//
// The strip only reports what the user did: a press on a tab selects it and reports
// TabActivated, a release on a close box reports TabCloseRequested (the owner closes the
// window, asking about unsaved changes, and removes the tab only when the window closed),
// dragging a tab sideways reorders the tabs, and dragging it out of the strip moves the
// window. Keys: Left/Right (and Home/End) choose a tab, Ctrl+Left/Right move it,
// Delete or Ctrl+W asks to close it, the menu key opens its context menu; Right past the
// last tab reaches the new-tab button, where Enter or Space opens its menu.
#pragma once

#include <QPointer>
#include <QWidget>

#include <vector>

#include "caption/CaptionTabLayout.h"

class CaptionTabBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaximumTabWidth = 300;
    static constexpr int kMinimumTabWidth = 120;
    static constexpr int kTabHeight = 32;
    static constexpr int kTabGap = 2;
    static constexpr int kCloseBoxSize = 14;
    static constexpr int kNewTabButtonWidth = 32;
    static constexpr int kOverflowButtonWidth = 28;

    explicit CaptionTabBar(QWidget* parent = nullptr);

    // The title a document window's tab shows: the document's title without its extension
    // (everything from the last "." on, unless that dot is the first character).
    static QString TitleForDocument(const QString& documentTitle);

    // Appends a selected tab for the window (the previously selected one becomes normal).
    void AddTab(QWidget* window, const QString& title);
    // Removes the window's tab; nothing happens for a window without one.
    void RemoveTab(QWidget* window);
    void SetTabTitle(QWidget* window, const QString& title);
    void SelectTabOfWindow(QWidget* window);
    void DeselectAll();
    void MoveTab(int from, int to);

    int Count() const { return static_cast<int>(tabs_.size()); }
    int IndexOf(const QWidget* window) const;
    bool ContainsWindow(const QWidget* window) const { return IndexOf(window) >= 0; }
    QWidget* WindowAt(int index) const;
    QString TitleAt(int index) const;
    int SelectedIndex() const;
    QWidget* SelectedWindow() const { return WindowAt(SelectedIndex()); }
    int HotIndex() const { return hot_; }
    bool IsCloseBoxHot(int index) const;
    // The keyboard's focus stands on the new-tab button rather than on a tab.
    bool IsNewTabButtonFocused() const { return newTabFocused_; }

    // Geometry, in the strip's coordinates (empty rectangles for tabs not shown).
    QRect TabRect(int index) const;
    QRect CloseBoxRect(int index) const;
    QRect NewTabButtonRect() const { return layout_.newTabButton; }
    QRect OverflowButtonRect() const { return layout_.overflowButton; }
    int VisibleCount() const { return layout_.visibleCount; }
    int TabAt(QPoint point) const;
    bool HitTestCloseBox(QPoint point) const;

    QSize sizeHint() const override;

signals:
    void TabActivated(QWidget* window);
    void TabCloseRequested(QWidget* window);
    void TabMoved(int from, int to);
    // The new-tab button was pressed; the owner offers its new-document menu at the point.
    void NewTabRequested(QPoint globalPosition);
    void TabContextMenuRequested(QWidget* window, QPoint globalPosition);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    struct Tab {
        QPointer<QWidget> window;
        QWidget* key = nullptr;  // the window the tab stands for, kept for lookups after it is gone
        QString title;
    };

    void Relayout();
    void Activate(int index);
    void ShowOverflowMenu();
    void PaintTab(QPainter& painter, int index) const;
    void SetHover(int hot, int closeHot, bool newTabHot);

    std::vector<Tab> tabs_;
    int selected_ = -1;
    int hot_ = -1;
    int closeHot_ = -1;
    bool newTabHot_ = false;
    bool newTabFocused_ = false;
    int firstVisible_ = 0;
    CaptionTabLayoutResult layout_;

    // Pointer state of a press on a tab.
    int pressed_ = -1;
    bool pressedOnCloseBox_ = false;
    QPoint pressPoint_;
    bool dragging_ = false;
};
