#include "ai/panel/AiSegmentedBar.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

const QColor kTrack(0xF1, 0xF3, 0xF6);
const QColor kChosenFill(0xFF, 0xFF, 0xFF);
const QColor kChosenBorder(0xD1, 0xD5, 0xDB);
const QColor kText(0x1F, 0x29, 0x37);
const QColor kGreyText(0xA0, 0xA6, 0xB0);
constexpr int kInset = 3;
constexpr double kRadius = 8.0;

}  // namespace

AiSegmentedBar::AiSegmentedBar(QWidget* parent) : QWidget(parent) {
    setFixedHeight(kHeight);
    setMouseTracking(true);
}

QSize AiSegmentedBar::sizeHint() const { return {320, kHeight}; }

void AiSegmentedBar::SetLabels(const QStringList& labels) {
    labels_ = labels;
    update();
}

void AiSegmentedBar::SetSelected(int index) {
    if (index < 0 || index >= labels_.size() || index == selected_)
        return;
    selected_ = index;
    update();
}

QRect AiSegmentedBar::SegmentRect(int index) const {
    if (labels_.isEmpty())
        return {};
    const int count = static_cast<int>(labels_.size());
    const int inner = width() - 2 * kInset;
    const int left = kInset + inner * index / count;
    const int right = kInset + inner * (index + 1) / count;
    return {left, kInset, right - left, height() - 2 * kInset};
}

int AiSegmentedBar::SegmentAt(QPoint point) const {
    for (int i = 0; i < labels_.size(); ++i) {
        if (SegmentRect(i).contains(point))
            return i;
    }
    return -1;
}

void AiSegmentedBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kTrack);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
    for (int i = 0; i < labels_.size(); ++i) {
        const QRect segment = SegmentRect(i);
        if (i == selected_) {
            painter.setPen(kChosenBorder);
            painter.setBrush(kChosenFill);
            painter.drawRoundedRect(QRectF(segment).adjusted(0.5, 0.5, -0.5, -0.5), kRadius - 2, kRadius - 2);
        }
        painter.setPen(isEnabled() || i == selected_ ? kText : kGreyText);
        painter.drawText(segment, Qt::AlignCenter, painter.fontMetrics().elidedText(labels_[i], Qt::ElideRight,
                                                                                     segment.width() - 4));
    }
}

void AiSegmentedBar::mouseReleaseEvent(QMouseEvent* event) {
    const int index = SegmentAt(event->position().toPoint());
    if (index >= 0 && isEnabled() && event->button() == Qt::LeftButton)
        emit SegmentClicked(index);
}
