// PopupMenu: every context and drop-down menu. The caller builds it entry by entry,
// adjusts states and pictures by command id, and calls TrackPopup, which shows the menu,
// waits for the user and answers the chosen command id (0 without a choice). An entry with
// sub-entries opens a sub-menu beside it (one level).
//
// Keys are those of the popup list: Up and Down move over enabled entries, Enter or Space
// chooses, Right opens a sub-menu, Left and Escape close it, Escape closes the menu.
#pragma once

#include <QImage>
#include <memory>

#include "ui/ScrollBarHelper.h"
#include "ui/kit/PopupMenuEntry.h"
#include "ui/kit/PopupList.h"

class PopupMenu : public PopupList {
    Q_OBJECT
public:
    // Alignment flags of TrackPopup.
    static constexpr int kCenterAlign = 0x4;
    static constexpr int kRightAlign = 0x8;
    static constexpr int kBottomAlign = 0x20;
    // State flags of SetItemState.
    static constexpr int kGrayed = 0x1;
    static constexpr int kDisabled = 0x2;
    static constexpr int kChecked = 0x8;

    explicit PopupMenu(QWidget* owner);
    ~PopupMenu() override;

    DropDownItem* AddItem(const QString& text) override;
    PopupMenuEntry* AppendItem(const QString& text, int commandId);
    PopupMenuEntry* AppendSeparator();
    // Removes the first entry with the id, searching each entry before its sub-entries.
    bool RemoveItem(int commandId);
    // Grayed or disabled disables the entry; otherwise checked sets its check mark. Answers
    // the id, 0 when no entry has it.
    int SetItemState(int commandId, int flags);
    PopupMenuEntry* SetItemCheck(int commandId, bool value);
    PopupMenuEntry* SetItemImage(int commandId, const QImage& image);
    PopupMenuEntry* SetItemCheckedImage(int commandId, const QImage& image);
    void SetAllItemsImageFlag(bool flag);
    void SetAllItemsCheckColors(uint32_t checkMark, uint32_t checkedText);
    PopupMenuEntry* FindMenuItemById(int commandId) const;
    PopupMenuEntry* MenuItem(int index) const { return static_cast<PopupMenuEntry*>(Item(index)); }

    // Opens the menu at a screen point and returns at once; Finished reports the end and
    // Result the answer TrackPopup would give.
    void Popup(int flags, QPoint global);
    int TrackPopup(int flags, int x, int y);
    int Result() const;

    // Settings a caller may change before opening.
    int minimumWidth = 0;
    int itemHeight = kDefaultRowHeight;
    int subMenuMinimumWidth = 100;
    int maximumHeight = 0;

    const ScrollBarHelper* ScrollBar() const { return scrollBar_.get(); }

protected:
    void Place() override;
    void PaintBackground(QPainter& painter) override;
    void PaintScrollBar(QPainter& painter) override;
    int Overflow() const override;
    std::unique_ptr<PopupList> MakeSubList(const DropDownItem& row) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void UpdateScrollBar();
    void ScrollTo(int offset);
    void OnScrollBar(int code, int position);

    int flags_ = 0;
    int result_ = 0;
    bool chose_ = false;
    std::unique_ptr<ScrollBarHelper> scrollBar_;
};
