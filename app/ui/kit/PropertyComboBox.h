// PropertyComboBox: the themed drop-down list of the annotation property popups. It paints its own
// box (rounded outline, a V-shaped arrow and a text its owner sets, which need not be the
// chosen item's), draws its list's items, and replaces the list's scroll bar by a thin
// painted one that can be dragged, paged and wheeled. The owner hooks the list once after
// creating the box; the hook follows the list it found and is gone with it.
#pragma once

#include <QAbstractItemView>
#include <QComboBox>
#include <QPointer>

#include <cstdint>

class ComboListScrollBar;

// The colours of the box and its list, 0xAARRGGBB.
struct ComboColors {
    uint32_t face = 0xFFEEEEEE;
    uint32_t border = 0xFFEEEEEE;
    uint32_t hotBorder = 0xFFD5D5D5;
    uint32_t text = 0xFF000000;
    uint32_t hotText = 0xFF000000;
    uint32_t arrow = 0xFF565656;
    uint32_t listBackground = 0xFFFFFFFF;
    uint32_t selectedBackground = 0xFFEEEEEE;
    uint32_t itemText = 0xFF000000;
    uint32_t selectedText = 0xFF000000;
    uint32_t disabledFace = 0xFFCCCCCC;
    uint32_t disabledText = 0xFF7D6D6D;
    uint32_t disabledBorder = 0xFFBFBFBF;
    uint32_t disabledFrameFill = 0xFFFFFFFF;
    uint32_t scrollThumb = 0xFFC1C1C1;
};

// Where the painted scroll bar of a list lies and what it scrolls.
struct ComboScrollGeometry {
    bool shown = false;
    int count = 0;
    int visible = 1;
    int top = 0;
    int range = 1;
    QRect strip;
    QRect thumb;
};

class PropertyComboBox : public QComboBox {
    Q_OBJECT
public:
    static constexpr int kScrollStripWidth = 12;
    static constexpr int kMinThumbHeight = 24;
    static constexpr int kWheelItems = 3;
    // The item data of the first item, whose text keeps the item colour when highlighted.
    static constexpr int kFirstItemData = 1;

    explicit PropertyComboBox(QWidget* parent = nullptr);

    // Takes its colours from the theme and restyles the list.
    void ApplyTheme();
    const ComboColors& Colors() const { return colors_; }

    // Finds the list and takes it over: its look, its scroll bar and its wheel. False when
    // there is no list.
    bool HookList();
    QAbstractItemView* HookedList() const { return list_.data(); }

    // Selects the item (without telling the owner) and repaints; the index selected.
    int SelectIndex(int index);

    // The text the box shows; empty shows the chosen item's text.
    void SetBoxText(const QString& text);
    QString BoxText() const { return boxText_; }

    void SetItemHeight(int height);
    int ItemHeight() const { return itemHeight_; }
    void SetControlId(int id) { controlId_ = id; }
    int ControlId() const { return controlId_; }

    ComboScrollGeometry ScrollGeometry() const;
    // Scrolls the list so that the item stands at its top, clamped to the items there are.
    void ScrollListTo(int top);

    void showPopup() override;

signals:
    // The user chose an item.
    void ChoiceMade(int controlId);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void RestyleList();
    void OnActivated(int index);

    ComboColors colors_;
    bool themed_ = false;
    QString boxText_;
    int itemHeight_ = 32;
    int controlId_ = 0;
    bool hot_ = false;
    QPointer<QAbstractItemView> list_;
    // The painted scroll bar, a child of the list.
    QPointer<QWidget> scrollBar_;
};
