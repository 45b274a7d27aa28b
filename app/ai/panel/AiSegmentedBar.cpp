/*
 * Lays out, paints and tracks a row of mode buttons. Layout turns the labels, the selected index
 * and the width into rectangles, and painting, hit testing and tooltips all read those, so it must
 * run again whenever one of the three changes. The selected mode keeps an empty rectangle, which
 * is how the other methods skip it. Mouse events only change the hover and press state or emit a
 * signal; they never change the selection.
 */
#include "ai/panel/AiSegmentedBar.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include "ai/transcript/AiIconCache.h"
#include "ai/transcript/AiPanelStyle.h"

namespace {

constexpr int kIconSize = 16;
constexpr int kIconOnlyWidth = 36;
// Covers the 16 pixel icon, the 5 pixel gap and 20 pixels to share between both ends.
constexpr int kLabelPadding = 41;
constexpr int kSeparatorRoom = 9;
constexpr int kIconLabelGap = 5;
// Icon size plus gap, 16 + 5: the distance from the icon's left edge to the label.
constexpr int kLabelOffset = 21;
// The icon of each mode's segment in the panel's icon set.
constexpr int kSegmentIcons[AiSegmentedBar::kSegmentCount] = {kAiIconChat, kAiIconDocumentChat, kAiIconSummary,
                                                              kAiIconMindMap};

QFont LabelFont(const QFont& base) {
    const AiPanelStyle& style = AiPanelStyle::Get();
    QFont font(base);
    // An unset face or size in the style leaves the widget's own font in force for that part.
    if (!style.fontFace.isEmpty())
        font.setFamily(style.fontFace);
    if (style.labelFontSize > 0)
        font.setPointSizeF(style.labelFontSize);
    return font;
}

}  // namespace

AiSegmentedBar::AiSegmentedBar(QWidget* parent) : QWidget(parent) {
    setFixedHeight(kHeight);
    // Without tracking, move events would arrive only while a button is held and hovering would
    // not show.
    setMouseTracking(true);
}

void AiSegmentedBar::SetLabels(const QStringList& labels) {
    // Missing labels become empty and leave their segment icon-only; labels beyond the fourth are
    // ignored.
    for (int i = 0; i < kSegmentCount; ++i)
        labels_[static_cast<size_t>(i)] = i < labels.size() ? labels[i] : QString();
    Layout();
    update();
}

void AiSegmentedBar::SetSelected(int index) {
    // An index out of range or already selected changes nothing, so the array accesses in Layout
    // stay within bounds.
    if (index < 0 || index >= kSegmentCount || index == selected_)
        return;
    selected_ = index;
    Layout();
    update();
}

int AiSegmentedBar::LabelWidth(int index) const {
    // Measures with the same font that paintEvent draws with, or the segments would not fit their
    // labels.
    return QFontMetrics(LabelFont(font())).horizontalAdvance(labels_[static_cast<size_t>(index)]);
}

void AiSegmentedBar::Layout() {
    // Cleared first, so the selected segment and a bar without any size end up with empty
    // rectangles.
    segments_.fill(QRect());
    separator_ = QRect();
    if (width() <= 0 || height() <= 0)
        return;
    showLabels_ = width() >= kLabelsMinWidth;
    std::array<int, kSegmentCount> widths{};
    int total = 0;
    for (int i = 0; i < kSegmentCount; ++i) {
        if (i == selected_)
            continue;
        const bool labelled = showLabels_ && !labels_[static_cast<size_t>(i)].isEmpty();
        // A label 60 pixels wide gives a segment of 60 + 41 = 101; without a label it is 36.
        widths[static_cast<size_t>(i)] = labelled ? LabelWidth(i) + kLabelPadding : kIconOnlyWidth;
        total += widths[static_cast<size_t>(i)];
    }
    // The line stands between the chat modes and the one-click modes.
    const int separatorAfter = selected_ == 1 ? 0 : 1;
    if (showLabels_)
        total += kSeparatorRoom;
    // When the wanted widths do not fit, the three visible segments get equal shares. An icon-only
    // bar of 90 pixels wants 3 * 36 = 108, so each gets 30.
    const bool crowded = total > width();
    int x = 0;
    for (int i = 0; i < kSegmentCount; ++i) {
        if (i != selected_) {
            const int w = crowded ? width() / 3 : widths[static_cast<size_t>(i)];
            segments_[static_cast<size_t>(i)] = QRect(x, 0, w, kHeight);
            x += w;
        }
        if (showLabels_ && i == separatorAfter) {
            const int middle = kHeight / 2;
            // The line is one pixel wide with 4 pixels free on either side, which makes up the 9
            // pixels of kSeparatorRoom. It runs from 4 to 20 in the 24 pixel height.
            separator_ = QRect(x + 4, middle - 8, 1, 16);
            x += kSeparatorRoom;
        }
    }
}

// Gives -1 for the separator gap, the empty space after the last segment and the selected mode, so
// callers need only test for a negative value.
int AiSegmentedBar::HitTest(QPoint point) const {
    for (int i = 0; i < kSegmentCount; ++i) {
        if (segments_[static_cast<size_t>(i)].contains(point))
            return i == selected_ ? -1 : i;
    }
    return -1;
}

void AiSegmentedBar::resizeEvent(QResizeEvent*) { Layout(); }

void AiSegmentedBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        pressed_ = true;
}

void AiSegmentedBar::mouseReleaseEvent(QMouseEvent* event) {
    // A release counts only after a press on this bar. The segment is taken from the release
    // point, so letting go outside every segment reports nothing.
    if (event->button() != Qt::LeftButton || !pressed_)
        return;
    pressed_ = false;
    const int index = HitTest(event->position().toPoint());
    if (index >= 0 && isEnabled())
        emit SegmentClicked(index);
}

void AiSegmentedBar::mouseMoveEvent(QMouseEvent* event) {
    const int hovered = HitTest(event->position().toPoint());
    // Repaints only when the hovered segment changes, not on every pixel the mouse moves.
    if (hovered != hovered_) {
        hovered_ = hovered;
        update();
    }
}

void AiSegmentedBar::leaveEvent(QEvent*) {
    // No further move event comes once the mouse has left, so the highlight has to be removed
    // here.
    if (hovered_ != -1) {
        hovered_ = -1;
        update();
    }
}

bool AiSegmentedBar::event(QEvent* event) {
    // Icon-only segments name their mode on hover.
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int index = HitTest(help->pos());
        if (index >= 0)
            QToolTip::showText(help->globalPos(), labels_[static_cast<size_t>(index)], this);
        else
            QToolTip::hideText();
        // The tooltip event is used up either way, so QWidget does not handle it as well.
        return true;
    }
    return QWidget::event(event);
}

void AiSegmentedBar::paintEvent(QPaintEvent*) {
    const AiPanelStyle& style = AiPanelStyle::Get();
    QPainter painter(this);
    painter.fillRect(rect(), StyleColor(style.backgroundColor));
    painter.setRenderHint(QPainter::Antialiasing);
    const QFont labelFont = LabelFont(font());
    painter.setFont(labelFont);
    const QFontMetrics metrics(labelFont);
    for (int i = 0; i < kSegmentCount; ++i) {
        const QRect segment = segments_[static_cast<size_t>(i)];
        if (segment.isEmpty())
            continue;
        // Three pixels off each side leave a 6 pixel gap between neighbouring pills, while clicks
        // still count over the full segment.
        const QRect pill = segment.adjusted(3, 1, -3, -1);
        if (pill.width() > 4 && pill.height() > 4) {
            const bool hot = i == hovered_ && isEnabled();
            painter.setPen(QPen(StyleColor(hot ? style.borderColor : style.dividerColor), 1));
            painter.setBrush(StyleColor(hot ? style.accentTintColor : style.mutedFillColor));
            // Half the height rounds the ends fully: 24 - 2 = 22 pixels high gives a radius of 11.
            const qreal radius = pill.height() / 2.0;
            painter.drawRoundedRect(QRectF(pill).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
        }
        const QString& label = labels_[static_cast<size_t>(i)];
        const bool labelled = showLabels_ && !label.isEmpty();
        const int labelWidth = labelled ? metrics.horizontalAdvance(label) : 0;
        // Centres icon, gap and label as one group, at least 2 pixels from the left edge. For a
        // 101 pixel segment with a 60 pixel label the icon starts at (101 - 65 - 16) / 2 = 10 and
        // the label at 31.
        const int iconLeft =
            segment.left() +
            std::max(2, (segment.width() - (labelled ? labelWidth + kIconLabelGap : 0) - kIconSize) / 2);
        const int iconTop = segment.top() + (segment.height() - kIconSize) / 2;
        DrawCachedIcon(painter, AiIconCache::Instance().GetPanelIcon(kSegmentIcons[i], kIconSize), iconLeft, iconTop);
        if (labelled) {
            painter.setPen(StyleColor(isEnabled() ? style.secondaryTextColor : style.tertiaryTextColor));
            // The label may use the segment's room up to its pill's edge: measured widths and
            // drawn widths can differ by a pixel, and a label that fits is never cut.
            const QRect text(iconLeft + kLabelOffset, segment.top(), pill.right() - iconLeft - kLabelOffset,
                             segment.height());
            // The text is shortened with an ellipsis only if it is wider than the room left, as
            // can happen when the segments have equal shares.
            painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                             metrics.elidedText(label, Qt::ElideRight, text.width()));
        }
    }
    // Empty in an icon-only bar, where Layout sets no separator.
    if (!separator_.isEmpty())
        painter.fillRect(separator_, StyleColor(style.dividerColor));
}
