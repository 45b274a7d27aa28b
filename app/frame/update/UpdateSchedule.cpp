/*
 * Decides from a stored day whether a week has passed and, if so, starts a quiet update check
 * shortly after the window is up. The stored day is the only state kept between runs.
 */
#include "frame/update/UpdateSchedule.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "base/settings/Settings.h"
#include "base/settings/SettingsTable.h"
#include "frame/update/CheckForUpdates.h"

namespace {

constexpr qint64 kWeekSeconds = 7 * 24 * 60 * 60;
constexpr int kStartDelayMs = 1000;
const QString kDayFormat = QStringLiteral("yyyy-MM-dd");

}  // namespace

bool IsUpdateCheckDue(const QString& lastCheck, const QDateTime& now) {
    if (lastCheck.isEmpty())
        return true;
    const qsizetype first = lastCheck.indexOf(u'-');
    if (first <= 0)
        return false;
    const qsizetype second = lastCheck.indexOf(u'-', first + 1);
    if (second < 0)
        return false;
    const auto number = [&](qsizetype from, qsizetype to) { return lastCheck.mid(from, to - from).toInt(); };
    // Parts that are not numbers become 0, so "2024-xx-01" gives month 0, an invalid date, and
    // counts as due.
    const QDate day(number(0, first), number(first + 1, second), number(second + 1, lastCheck.size()));
    if (!day.isValid())
        return true;
    return QDateTime(day, QTime(0, 0)).secsTo(now) >= kWeekSeconds;
}

void ScheduleWeeklyUpdateCheck(QWidget* window) {
    Settings settings;
    if (!IsUpdateCheckDue(settings.Read(setting::kLastUpdateCheck), QDateTime::currentDateTime()))
        return;
    // Written before the check runs, so a check that fails also uses up its week.
    settings.Write(setting::kLastUpdateCheck, QDate::currentDate().toString(kDayFormat));
    // The window may be closed within the delay; then nothing is run.
    QTimer::singleShot(kStartDelayMs, window, [target = QPointer<QWidget>(window)] {
        if (target)
            CheckForUpdatesQuietly(target);
    });
}
