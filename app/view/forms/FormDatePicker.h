// FormDatePicker: the calendar of a date field, a borderless pop-up under the click that
// closes itself when the user clicks elsewhere. A chosen day (click or Enter) is handed to
// the callback once; Escape and closing hand over nothing.
#pragma once

#include <QDate>
#include <QPoint>
#include <QWidget>

#include <functional>

#include "view/forms/FieldDates.h"

class QCalendarWidget;

class FormDatePicker : public QWidget {
    Q_OBJECT
public:
    static constexpr int kGap = 4;

    using Callback = std::function<void(const FieldDate&)>;

    // Deletes itself when closed. A date with year 0 leaves the calendar on today.
    FormDatePicker(const FieldDate& initial, Callback picked, QWidget* owner);
    // Shows the calendar with its top left at the screen point (4 pixels lower), kept inside
    // the work area of the screen: moved left, or above the point when it would leave it.
    void Popup(QPoint screenPoint);
    // Where Popup places a window of that size, inside the area.
    static QRect Placement(QPoint screenPoint, QSize size, const QRect& area);

    QCalendarWidget* Calendar() const { return calendar_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Pick(QDate date);

    QCalendarWidget* calendar_;
    Callback picked_;
    bool closing_ = false;
};
