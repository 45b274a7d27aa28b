/*
 * Shows a calendar as a pop-up and reports one chosen day. The constructor selects the initial
 * date, Popup puts the window near the click by way of Placement, and Pick passes the day to the
 * callback and closes. closing_ is the latch that lets at most one day through.
 */
#include "view/forms/FormDatePicker.h"

#include <QCalendarWidget>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

#include "view/forms/FormLog.h"

namespace {

constexpr int kSmallestSide = 100;
constexpr QSize kFallbackSize(240, 200);

}  // namespace

FormDatePicker::FormDatePicker(const FieldDate& initial, Callback picked, QWidget* owner)
    : QWidget(owner, Qt::Popup | Qt::FramelessWindowHint), calendar_(new QCalendarWidget(this)),
      picked_(std::move(picked)) {
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(calendar_);
    calendar_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // The first of the month is built to test year and month and to learn the month's length:
    // 2023-2-31 selects 28 February. A month of 13 is invalid and leaves the calendar on today.
    const QDate date(initial.year, std::max(initial.month, 1), 1);
    if (initial.year != 0 && date.isValid())
        calendar_->setSelectedDate(QDate(initial.year, date.month(), std::clamp(initial.day, 1, date.daysInMonth())));
    connect(calendar_, &QCalendarWidget::activated, this, &FormDatePicker::Pick);
    connect(calendar_, &QCalendarWidget::clicked, this, &FormDatePicker::Pick);
    FormLog("[form] picker created");
}

QRect FormDatePicker::Placement(QPoint screenPoint, QSize size, const QRect& area) {
    if (size.width() < kSmallestSide || size.height() < kSmallestSide)
        size = kFallbackSize;
    // In an area of 1000 by 800 at the origin, a 240 by 200 window for the point (900, 700) would
    // reach x 1139 and y 903. It is moved left to x 760 and above the point to y 496.
    QRect placed(QPoint(screenPoint.x(), screenPoint.y() + kGap), size);
    if (placed.right() > area.right())
        placed.moveRight(area.right());
    if (placed.bottom() > area.bottom())
        placed.moveTop(screenPoint.y() - size.height() - kGap);
    // Left and top are corrected last, so in an area too small for the window its top left corner
    // stays visible.
    placed.moveLeft(std::max(placed.left(), area.left()));
    placed.moveTop(std::max(placed.top(), area.top()));
    return placed;
}

void FormDatePicker::Popup(QPoint screenPoint) {
    QScreen* screen = QGuiApplication::screenAt(screenPoint);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(QPoint(0, 0), kFallbackSize);
    setGeometry(Placement(screenPoint, sizeHint(), area));
    show();
    calendar_->setFocus(Qt::PopupFocusReason);
}

void FormDatePicker::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        closing_ = true;
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void FormDatePicker::Pick(QDate date) {
    if (closing_ || !date.isValid())
        return;
    // Set before the callback runs: a double-click can raise both clicked and activated, and the
    // second must not report again.
    closing_ = true;
    if (picked_)
        picked_(FieldDate{date.year(), date.month(), date.day()});
    close();
}
