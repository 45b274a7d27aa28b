// DropDownItem: one row of a drop-down selector or popup list, with its colours,
// its state and its drawing. Rows may hold sub-rows, which a popup list shows as a
// sub-list beside the row. Fields are set directly by the list or selector that holds it.
#pragma once

#include <QRect>
#include <QSize>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class QPainter;

class DropDownItem {
public:
    explicit DropDownItem(QString text = {});
    virtual ~DropDownItem();
    DropDownItem(const DropDownItem&) = delete;
    DropDownItem& operator=(const DropDownItem&) = delete;

    // Paints the row, moved down by offset (0 or negative while the list is scrolled).
    virtual void Draw(QPainter& painter, int offset) const;
    // Text width and height in the row's face and size.
    virtual QSize Measure() const;
    // A sub-row with this row's face and the sub-row backgrounds.
    virtual DropDownItem* AddSubItem(const QString& text, int commandId);

    const QString& GetText() const { return text; }
    int GetData() const { return data; }
    void SetData(int value) { data = value; }
    bool HasSubItems() const { return !subItems.empty(); }
    bool HitTest(QPoint point) const { return rect.contains(point); }

    int commandId = 0;
    bool highlighted = false;
    bool checked = false;
    bool enabled = true;
    bool mark = false;
    bool separator = false;
    bool hasImage = false;
    uint32_t rowNormal = 0xFFFFFFFF;
    uint32_t rowHighlighted = 0xFFFFFFFF;
    uint32_t rowChecked = 0xFFFFFFFF;
    uint32_t textNormal = 0xFF000000;
    uint32_t textDisabled = 0xFF989898;
    uint32_t textHighlighted = 0xFF000000;
    uint32_t textChecked = 0xFF000000;
    uint32_t separatorColor = 0xFFE6E6E6;
    float textSize = 9.0f;
    QRect rect;
    QString text;
    int data = 0;
    std::vector<std::unique_ptr<DropDownItem>> subItems;
};
