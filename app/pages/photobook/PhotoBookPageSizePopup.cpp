/*
 * Shows the preset sizes as painted rows beside two number edits for a custom size, and records
 * one choice for the caller. The row index is also the size index, and SetIndex keeps edits and
 * painting in step with it. TakeChoice copies the current state before the dialog closes; whether
 * a choice exists is told by hasChoice_, not by accept or reject. Presets close on a click, while
 * the custom row stays open for typing.
 */
#include "pages/photobook/PhotoBookPageSizePopup.h"

#include <QGuiApplication>
#include <QIntValidator>
#include <QScreen>

#include <algorithm>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>

#include "home/HomeLook.h"

namespace {

constexpr int kWidth = 420;
constexpr int kHeight = 230;
constexpr int kRowLeft = 10;
constexpr int kRowWidth = 250;
constexpr int kRowTop = 10;
constexpr int kRowHeight = 34;
constexpr int kCustomLeft = 282;
constexpr int kEditWidth = 76;
constexpr int kEditHeight = 26;
constexpr int kLabelWidth = 18;
constexpr int kBoxSize = 16;
constexpr int kLargestMm = 5000;

// Palette slots.
constexpr int kBackground = 31;
constexpr int kRule = 65;
constexpr int kHotRow = 76;
constexpr int kBoxOutline = 39;
constexpr int kBoxChecked = 41;
constexpr int kRowTextSlot = 200;
constexpr int kSizeTextSlot = 202;
constexpr int kCustomOffSlot = 203;
constexpr int kEditFrameOn = 33;
constexpr int kEditFrameOff = 105;
constexpr int kEditFillOn = 106;
constexpr int kEditFillOff = 107;

// Same order as the presets, with the custom row last. The bar separates the name from the size,
// and PaintRow splits there.
constexpr const char* kRowTexts[PhotoBookPageSizePopup::kRowCount] = {"8.5\u00d711 in | 216\u00d7279 mm",
                                                                      "11\u00d78.5 in | 279\u00d7216 mm",
                                                                      "8\u00d710 in | 203\u00d7254 mm",
                                                                      "A4 | 210\u00d7297 mm",
                                                                      "A5 | 148\u00d7210 mm",
                                                                      "Customize "};

void RoundedBox(QPainter& painter, const QRectF& rect, qreal radius, const QColor& pen, const QColor& fill) {
    painter.setPen(QPen(pen, 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

}  // namespace

QString PhotoBookPageSizePopup::RowText(int row) {
    return row >= 0 && row < kRowCount ? QString::fromUtf8(kRowTexts[row]) : QString();
}

PhotoBookPageSizePopup::PhotoBookPageSizePopup(const QRect& anchor, int index, photo_book::PageSizeMm custom,
                                               QWidget* parent)
    : QDialog(parent, Qt::Popup | Qt::FramelessWindowHint) {
    setMouseTracking(true);
    resize(kWidth, kHeight);
    if (!anchor.isEmpty()) {
        // Right edges lined up, but never past the screen's left edge.
        QPoint place(anchor.right() + 1 - kWidth, anchor.bottom() + 1);
        // right() is the last pixel inside, hence the + 1 above. An anchor from x 16 to 283 gives
        // 284 - 420 = -136, which moves to 0 on a screen starting at 0. When the anchor's centre
        // is on no screen, the place stays as computed.
        if (const QScreen* screen = QGuiApplication::screenAt(anchor.center()))
            place.setX(std::max(place.x(), screen->availableGeometry().left()));
        move(place);
    }
    for (int row = 0; row < kRowCount; ++row)
        rows_[static_cast<size_t>(row)] = QRect(kRowLeft, kRowTop + row * kRowHeight, kRowWidth, kRowHeight);
    customHeading_ = QRect(kCustomLeft, kRowTop, kWidth - kCustomLeft - 10, kRowHeight);
    const auto makeEdit = [this](int top, int value) {
        auto* edit = new QLineEdit(this);
        edit->setFrame(false);
        // Limits what can be typed, yet an edit may still be empty; TakeChoice reads that as 0.
        edit->setValidator(new QIntValidator(1, kLargestMm, edit));
        edit->setGeometry(kCustomLeft + kLabelWidth + 4, top, kEditWidth, kEditHeight);
        if (value > 0)
            edit->setText(QString::number(value));
        return edit;
    };
    const int editTop = kRowTop + kRowHeight + 8;
    widthEdit_ = makeEdit(editTop, custom.width);
    heightEdit_ = makeEdit(editTop + kEditHeight + 14, custom.height);
    // Comes after both edits exist, since SetIndex uses them. An index without a row falls back to
    // A4.
    SetIndex(index >= 0 && index < kRowCount ? index : photo_book::kA4Index);
}

void PhotoBookPageSizePopup::SetIndex(int index) {
    index_ = index;
    const bool custom = index_ == photo_book::kCustomSizeIndex;
    widthEdit_->setEnabled(custom);
    heightEdit_->setEnabled(custom);
    if (custom)
        widthEdit_->setFocus();
    update();
}

void PhotoBookPageSizePopup::TakeChoice() {
    // Index, text and size are taken together, so they describe the same row. A custom size is not
    // checked here: an empty edit gives 0, and the panel's TakePageSize refuses the choice.
    choice_.index = index_;
    choice_.text = RowText(index_);
    choice_.size = index_ == photo_book::kCustomSizeIndex
                       ? photo_book::PageSizeMm{widthEdit_->text().toInt(), heightEdit_->text().toInt()}
                       : photo_book::PresetSize(index_);
    hasChoice_ = true;
}

void PhotoBookPageSizePopup::ClickRow(int row) {
    if (row < 0 || row >= kRowCount)
        return;
    SetIndex(row);
    // A preset is complete with the click; the custom row still needs its numbers, so the popup
    // stays open.
    if (row != photo_book::kCustomSizeIndex) {
        TakeChoice();
        accept();
    }
}

int PhotoBookPageSizePopup::RowAt(const QPoint& point) const {
    for (int row = 0; row < kRowCount; ++row)
        if (RowRect(row).contains(point))
            return row;
    return -1;
}

void PhotoBookPageSizePopup::mouseMoveEvent(QMouseEvent* event) {
    const int row = RowAt(event->position().toPoint());
    // Leaving the rows keeps the last hot row lit, since -1 is ignored.
    if (row >= 0 && row != hotRow_) {
        hotRow_ = row;
        update();
    }
    QDialog::mouseMoveEvent(event);
}

void PhotoBookPageSizePopup::mousePressEvent(QMouseEvent* event) {
    // A press outside closes the popup with what it shows, the typed custom size among it.
    if (!rect().contains(event->position().toPoint())) {
        // A popup receives presses outside its own rectangle too. The choice is taken before
        // reject(), and the caller finds it through HasChoice().
        TakeChoice();
        reject();
        return;
    }
    QDialog::mousePressEvent(event);
}

void PhotoBookPageSizePopup::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (rect().contains(point)) {
        // Only the release point counts, so a press on one row and a release on another picks the
        // second.
        const int row = RowAt(point);
        if (row >= 0)
            ClickRow(row);
        else if (index_ != photo_book::kCustomSizeIndex && !widthEdit_->geometry().contains(point) &&
                 !heightEdit_->geometry().contains(point)) {
            // A click on empty space confirms the preset already marked. With the custom row
            // active it does nothing, and clicks on the disabled edits are left out, so reaching
            // for them does not close the popup.
            TakeChoice();
            accept();
        }
    }
    QDialog::mouseReleaseEvent(event);
}

void PhotoBookPageSizePopup::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        TakeChoice();
        accept();
        return;
    }
    // Escape goes to the dialog's own handling: closed, nothing chosen.
    QDialog::keyPressEvent(event);
}

void PhotoBookPageSizePopup::PaintRow(QPainter& painter, int row) const {
    const QRect rect = RowRect(row);
    if (row == hotRow_)
        RoundedBox(painter, rect.adjusted(-4, -2, 4, 2), 3, home_look::Color(kHotRow), home_look::Color(kHotRow));
    // center() rounds down, so 1 is added: row 0 spans y 10 to 44 and the box 19 to 35, with 9
    // free above and below.
    const QRectF box(rect.left() + 2, rect.center().y() - kBoxSize / 2 + 1, kBoxSize, kBoxSize);
    const bool chosen = row == index_;
    RoundedBox(painter, box, 1, home_look::Color(chosen ? kBoxChecked : kBoxOutline),
               chosen ? home_look::Color(kBoxChecked) : Qt::transparent);
    if (chosen) {
        QPainterPath mark;
        mark.moveTo(box.left() + box.width() * 0.15, box.top() + box.height() * 0.45);
        mark.lineTo(box.left() + box.width() * 0.40, box.top() + box.height() * 0.70);
        mark.lineTo(box.left() + box.width() * 0.80, box.top() + box.height() * 0.20);
        painter.setPen(QPen(Qt::white, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(mark);
    }
    const QString text = RowText(row);
    const qsizetype bar = text.indexOf(u'|');
    // For "A4 | 210×297 mm" the bar is at 3: left(2) drops the space and gives "A4", and the rest
    // is trimmed. Without a bar the whole text is the name.
    const QString name = bar > 0 ? text.left(bar - 1) : text;
    const QString size = bar > 0 ? text.mid(bar + 1).trimmed() : QString();
    const QRect span(static_cast<int>(box.right()) + 6, rect.top(), rect.right() - static_cast<int>(box.right()) - 14,
                     rect.height());
    painter.setFont(home_look::Font(9));
    painter.setPen(home_look::Color(kRowTextSlot));
    painter.drawText(span, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, name);
    painter.setPen(home_look::Color(kSizeTextSlot));
    painter.drawText(span, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, size);
}

void PhotoBookPageSizePopup::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), home_look::Color(kBackground));
    painter.setPen(home_look::Color(kRule));
    // drawRect with a pen covers one pixel more than the rectangle, so without the - 1 the right
    // and bottom lines would fall outside.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    for (int row = 0; row < kRowCount; ++row)
        PaintRow(painter, row);
    const bool custom = index_ == photo_book::kCustomSizeIndex;
    const QColor labels = home_look::Color(custom ? kSizeTextSlot : kCustomOffSlot);
    painter.setFont(home_look::Font(9));
    painter.setPen(labels);
    painter.drawText(customHeading_, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Customize"));
    // Midway between the rows' end at 260 and the custom column at 282: x 271.
    const int ruleX = (kRowLeft + kRowWidth + kCustomLeft) / 2;
    painter.setPen(home_look::Color(kRule));
    painter.drawLine(ruleX, kRowTop, ruleX, height());
    for (QLineEdit* edit : {widthEdit_, heightEdit_}) {
        // The edits have no frame of their own; it is painted here, 2 pixels around them, where
        // the child widgets do not cover it.
        const QRect frame = edit->geometry().adjusted(-2, -2, 2, 2);
        RoundedBox(painter, frame, 3, home_look::Color(custom ? kEditFrameOn : kEditFrameOff),
                   home_look::Color(custom ? kEditFillOn : kEditFillOff));
        painter.setPen(labels);
        painter.drawText(QRect(kCustomLeft, frame.top(), kLabelWidth, frame.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         edit == widthEdit_ ? QStringLiteral("W") : QStringLiteral("H"));
        painter.setPen(home_look::Color(kSizeTextSlot));
        painter.drawText(QRect(frame.right() + 4, frame.top(), 40, frame.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         QStringLiteral("mm"));
    }
}
