// PhotoBookPageSizePopup: the drop-down of the photo book's page-size box: five preset sizes
// and a custom size typed in millimetres. A preset row chooses and closes at once; with the
// custom row chosen the two edits take the size, and Enter or a click outside closes with
// it. Escape closes without a choice, so the box keeps its size.
#pragma once

#include <QDialog>
#include <QRect>
#include <QString>

#include <array>

#include "pages/photobook/PhotoBookGeometry.h"

class QLineEdit;

struct PhotoBookPageSizeChoice {
    int index = photo_book::kA4Index;
    QString text;  // the chosen row's text
    photo_book::PageSizeMm size;
};

class PhotoBookPageSizePopup : public QDialog {
    Q_OBJECT
public:
    static constexpr int kRowCount = photo_book::kPresetCount + 1;

    // anchor: the box in screen coordinates; the popup hangs below it, right edges lined up.
    PhotoBookPageSizePopup(const QRect& anchor, int index, photo_book::PageSizeMm custom, QWidget* parent = nullptr);

    // Whether the popup closed with a choice (not by Escape), and that choice.
    bool HasChoice() const { return hasChoice_; }
    const PhotoBookPageSizeChoice& Choice() const { return choice_; }

    // The row as a click on it chooses it.
    void ClickRow(int row);
    QRect RowRect(int row) const { return rows_[static_cast<size_t>(row)]; }
    QLineEdit* WidthEdit() const { return widthEdit_; }
    QLineEdit* HeightEdit() const { return heightEdit_; }
    static QString RowText(int row);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void TakeChoice();
    void SetIndex(int index);
    int RowAt(const QPoint& point) const;
    void PaintRow(QPainter& painter, int row) const;

    std::array<QRect, kRowCount> rows_;
    QRect customHeading_;
    QLineEdit* widthEdit_ = nullptr;
    QLineEdit* heightEdit_ = nullptr;
    int index_ = photo_book::kA4Index;
    int hotRow_ = -1;
    bool hasChoice_ = false;
    PhotoBookPageSizeChoice choice_;
};
