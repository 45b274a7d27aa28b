// ToolbarButtonGroup: an ordered row (or column) of toolbar buttons that it owns, lays out
// from an origin, paints, hit-tests and thins out by the UI configuration's hidden ids.
// ToolbarButtonRow is the group class the toolbars create.
#pragma once

#include <QPoint>
#include <QRect>
#include <QStringList>

#include <memory>
#include <vector>

class QPainter;
class QWidget;
class ToolbarButtonItem;

class ToolbarButtonGroup {
public:
    static constexpr int kDefaultSpacing = 16;
    static constexpr int kSeparatorWidth = 4;
    static constexpr int kSeparatorHeight = 24;

    ToolbarButtonGroup(QWidget* owner, bool vertical);
    virtual ~ToolbarButtonGroup();
    ToolbarButtonGroup(const ToolbarButtonGroup&) = delete;
    ToolbarButtonGroup& operator=(const ToolbarButtonGroup&) = delete;

    virtual void Layout();
    // With recentre, every item is moved so that its vertical centre is the group's.
    virtual void SetRect(const QRect& rect, bool recentre);
    // Paints the visible items that meet the painter's clip (all of them without a clip).
    virtual void Paint(QPainter& painter);
    // Stores the flag and gives it to every item.
    virtual void SetVisible(bool visible);
    virtual bool IsVisible() const { return visible_; }

    // The group takes ownership.
    void AddItem(ToolbarButtonItem* item);
    // Takes the item out without deleting it; the caller owns it then.
    std::unique_ptr<ToolbarButtonItem> RemoveItem(ToolbarButtonItem* item);
    ToolbarButtonItem* GetItem(int index) const;
    int GetCount() const { return static_cast<int>(items_.size()); }
    // The first item with that command, visible or not.
    ToolbarButtonItem* FindItem(int id) const;
    // The first visible item that holds the point; the group's own flag is not asked.
    ToolbarButtonItem* HitTest(QPoint point) const;
    // Appends the items the keyboard stops at, in order: the visible buttons, no separators.
    void AppendTabStops(std::vector<ToolbarButtonItem*>& stops) const;
    const QRect& GetRect() const { return rect_; }
    bool ContainsPoint(QPoint point) const { return rect_.contains(point); }
    void Offset(int dx, int dy);
    // Moves the origin by (dx, dy) and shrinks every item and the group by dx left and right,
    // dy at the top and bottom.
    void Deflate(int dx, int dy);
    void SetOrigin(QPoint origin, bool relayout);
    QPoint Origin() const { return origin_; }
    void SetItemsStyle(bool showText, bool relayout);
    void SetItemsBaseline(int y);
    // Every button shows again except those the names hide; separators are tidied and the
    // group laid out. Names that resolve to no command are appended to unresolved.
    void ApplyHiddenIds(const QStringList& names, QStringList* unresolved);
    // Hides separators that no longer separate two visible buttons; shows none.
    void TidySeparators();

    void SetSpacing(int spacing) { spacing_ = spacing; }
    int Spacing() const { return spacing_; }
    void SetMinimumItemSize(int width, int height);
    // Items whose right edge passes the limit start a new line at the origin's x.
    void SetWrap(bool wrap, int rightLimit);
    bool ShowsText() const { return showText_; }
    QWidget* Owner() const { return owner_; }

private:
    std::vector<std::unique_ptr<ToolbarButtonItem>> items_;
    QPoint origin_;
    QRect rect_;
    bool vertical_;
    QWidget* owner_;
    int spacing_ = kDefaultSpacing;
    bool visible_ = true;
    bool showText_ = true;
    bool minimumSize_ = false;
    int minimumWidth_ = 0;
    int minimumHeight_ = 0;
    bool wrap_ = false;
    int rightLimit_ = 0;
};

class ToolbarButtonRow : public ToolbarButtonGroup {
public:
    using ToolbarButtonGroup::ToolbarButtonGroup;
};
