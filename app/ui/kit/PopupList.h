// PopupList: the borderless popup of rows that drop-down selectors open and that
// panels use as a small chooser; the popup menu builds on it. It lays its rows out in a
// column, scrolls with a thin bar of its own, highlights the row under the pointer and
// opens a sub-list beside a row that has sub-rows.
//
// Keys: Up and Down move the highlight over enabled rows, Home and End jump, Enter or
// Space chooses the highlighted row, Right opens its sub-list and Left or Escape closes a
// sub-list; Escape in the top list closes it without a choice.
#pragma once

#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <vector>

#include "ui/kit/DropDownItem.h"

class PopupList : public QWidget {
    Q_OBJECT
public:
    enum Result { kCancel = 0, kOk = 1 };
    static constexpr int kDefaultRowHeight = 32;

    explicit PopupList(QWidget* owner);
    ~PopupList() override;

    // A new row in the list's row colours, owned by the list.
    virtual DropDownItem* AddItem(const QString& text);
    // A row the caller keeps owning (a selector lends its rows); it gets the list's colours.
    void AddSharedItem(DropDownItem* item);
    void ApplyThemeColors();

    void SetRequestedWidth(int width) { requestedWidth_ = width; }
    void SetRowHeight(int height) { rowHeight_ = height; }
    int RowHeight() const { return rowHeight_; }
    // Where the popup opens, in screen coordinates: its top-left corner, or its bottom-left
    // corner when opening upwards. boxHeight, when given, is the height of the box the list
    // drops from: a list with too little room on its side of the box opens on the other side
    // when that side has more room.
    void SetAnchor(QPoint global, bool upwards = false, int boxHeight = 0);

    // Lays out, sizes, places and shows the list; Finished reports how it ended.
    void Open();
    // Open and wait for the end; kOk when a row was chosen.
    int DoModal();

    // The first checked row, searching sub-rows too.
    DropDownItem* GetChosenItem() const;
    void SelectOnlyItem(int index);
    int ChosenIndex() const;
    // The data of the row chosen in a sub-list, -1 without one.
    int ResultId() const { return resultId_; }

    int Count() const { return static_cast<int>(items_.size()); }
    DropDownItem* Item(int index) const;
    int HighlightedIndex() const;
    int ScrollOffset() const { return scrollOffset_; }
    // How far the rows reach below the client area; 0 or less when they fit.
    virtual int Overflow() const;
    QRect ContentRect() const { return content_; }
    QRect TrackRect() const;
    QRect ThumbRect() const;
    PopupList* ChildList() const { return child_.get(); }
    bool IsEnded() const { return ended_; }

signals:
    void Finished(int result);

protected:
    // The row under a point of the client area (scroll taken into account); -1 for none
    // and for a separator.
    int HitTest(QPoint point) const;
    // Stacks the rows in a column of the current width.
    virtual void Layout();
    // Sets size and position from the rows and the anchor.
    virtual void Place();
    virtual void PaintBackground(QPainter& painter);
    virtual void PaintScrollBar(QPainter& painter);
    // A sub-list holding copies of the row's sub-rows.
    virtual std::unique_ptr<PopupList> MakeSubList(const DropDownItem& row);
    // Whether a release or Enter on this row ends the list with a choice.
    virtual bool IsChoosable(const DropDownItem& row) const;
    // Moves the highlight one enabled row up (-1) or down (+1).
    virtual void MoveHighlight(int direction);
    void SetHighlight(int index);
    void Choose(int index);
    void OpenSubList(int index);
    void CloseSubList();
    void SetScrollOffset(int offset);
    // Ends this list and, up the chain, its parents.
    void End(int result);
    void EndChain(int result);
    // The list of a chain whose window holds the global point, or null.
    PopupList* ListAt(QPoint global);

    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

    QPointer<QWidget> owner_;
    std::vector<DropDownItem*> items_;
    std::vector<std::unique_ptr<DropDownItem>> ownedItems_;
    PopupList* parentList_ = nullptr;
    std::unique_ptr<PopupList> child_;
    QPoint anchor_;
    bool upwards_ = false;
    int boxHeight_ = 0;
    int requestedWidth_ = 0;
    int rowHeight_ = kDefaultRowHeight;
    int widest_ = 0;
    QRect content_;
    int scrollOffset_ = 0;
    int pressed_ = -1;
    int resultId_ = -1;
    bool closeOnLeave_ = false;
    bool ended_ = false;
    bool dragging_ = false;
    int dragStartY_ = 0;
    int dragStartOffset_ = 0;

    uint32_t background_ = 0xFFFFFFFF;
    uint32_t border_ = 0xFFEBEBEE;
    uint32_t rowNormal_ = 0xFFFFFFFF;
    uint32_t rowHighlighted_ = 0xFFEFEFEF;
    uint32_t rowChecked_ = 0xFFDBDBDB;
    uint32_t textNormal_ = 0xFF595959;
    uint32_t textHighlighted_ = 0xFF595959;
    uint32_t textChecked_ = 0xFF595959;
    uint32_t textDisabled_ = 0xFF595959;
    float textSize_ = 9.0f;
};
