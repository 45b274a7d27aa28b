/*
 * Paints a capsule whose filled part follows a position within a range. The setters only store
 * values and ask for a repaint where the look changes; all checks and arithmetic happen in
 * paintEvent through the static helpers, so range and position may be set in either order. The
 * step is merely kept for the caller.
 */
#include "ui/kit/ProgressBar.h"

#include <QFont>
#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <utility>

#include "ui/DrawingPrimitives.h"
#include "ui/ThemeManager.h"

namespace {

constexpr int kBackgroundSlot = 522;
constexpr int kTrackSlot = 523;
constexpr int kFilledSlot = 524;
constexpr uint32_t kPercentTextColor = 0xFFFFFFFF;
constexpr int kTrackTextSlot = theme_slot::kText;
constexpr int kPercentTextPixels = 12;

// Where the range is empty nothing is reached.
float ReachedShare(int lower, int upper, int position) {
    if (upper <= lower)
        return 0.0f;
    // The differences are taken in int, so the range must span no more than an int can hold.
    return static_cast<float>(position - lower) / static_cast<float>(upper - lower);
}

}  // namespace

ProgressBar::ProgressBar(QWidget* parent) : QWidget(parent) {}

void ProgressBar::SetRange32(int lower, int upper) {
    lower_ = lower;
    upper_ = upper;
    update();
}

int ProgressBar::SetStep(int step) { return std::exchange(step_, step); }

int ProgressBar::SetPos(int position) {
    const int previous = std::exchange(position_, position);
    update();
    return previous;
}

void ProgressBar::SetShowPercent(bool show) {
    showPercent_ = show;
    update();
}

int ProgressBar::PercentOf(int lower, int upper, int position) {
    return static_cast<int>(ReachedShare(lower, upper, position) * 100.0f);
}

int ProgressBar::FilledWidth(int lower, int upper, int position, int width, int height) {
    const int reached = static_cast<int>(ReachedShare(lower, upper, position) * static_cast<float>(width));
    // The width limit comes last and wins. In a bar of 200 by 14, position 1 of 100 reaches 2 and
    // is widened to 14; a bar 10 wide and 14 high is filled to 10.
    return std::min(std::max(reached, height), width);
}

void ProgressBar::paintEvent(QPaintEvent*) {
    const ThemeManager* theme = ThemeManager::GetInstance();
    QPainter painter(this);
    const QRect client = rect();
    // A position outside the range leaves only the window colour, as if there were no bar. min and
    // max let a reversed range through, which then counts as empty.
    if (position_ < std::min(lower_, upper_) || position_ > std::max(lower_, upper_)) {
        painter.fillRect(client, QColor::fromRgba(ThemeManager::GetWindowBkColor()));
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    FillSolidRect(painter, client, theme->Color(kBackgroundSlot), false);
    FillHorizontalCapsule(painter, client, 1.0f, theme->Color(kTrackSlot), true, theme->Color(kTrackSlot));
    const QRect filled(client.left(), client.top(),
                       FilledWidth(lower_, upper_, position_, client.width(), client.height()), client.height());
    FillHorizontalCapsule(painter, filled, 1.0f, theme->Color(kFilledSlot), true, theme->Color(kFilledSlot));
    if (!showPercent_)
        return;
    QFont font(theme->FaceName());
    font.setPixelSize(kPercentTextPixels);
    painter.setFont(font);
    const QString percent = QStringLiteral("%1%").arg(PercentOf(lower_, upper_, position_));
    // White over the filled part, the text colour over the track, so it reads on both.
    const QRegion overFilled(filled);
    for (const auto& [area, color] :
         {std::pair{overFilled, kPercentTextColor},
          std::pair{QRegion(client).subtracted(overFilled), theme->Color(kTrackTextSlot)}}) {
        // Both passes draw the same text at the same place and differ only in clip and colour, so
        // a digit across the boundary changes colour midway.
        painter.setClipRegion(area);
        painter.setPen(QColor::fromRgba(color));
        painter.drawText(client, Qt::AlignCenter | Qt::TextSingleLine, percent);
    }
}
