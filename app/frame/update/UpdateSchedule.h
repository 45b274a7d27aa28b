// The weekly update check: at most one a week, counted from the day the last one started.
#pragma once

#include <QDateTime>
#include <QString>

class QWidget;

// Whether the check is due at now, given the stored day of the last one ("yyyy-MM-dd"): an
// empty value is due; a value without two dashes is not; a day seven days (604,800 seconds
// from its local midnight) or more before now is; a day after now is not. A value with two
// dashes that names no real day is due, so a damaged setting never stops the checks.
bool IsUpdateCheckDue(const QString& lastCheck, const QDateTime& now);

// At start: when the check is due, notes today as its day and runs it quietly a second later,
// with window as the owner of what it shows.
void ScheduleWeeklyUpdateCheck(QWidget* window);
