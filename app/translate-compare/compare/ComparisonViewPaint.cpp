// ComparisonView: painting the top bar and the side panel's header; the places painted
// are the places clicked.
#include <QPainter>

#include "base/lang/LanguageLayer.h"
#include "base/resources/CompareStringTable.h"
#include "translate-compare/compare/ComparisonView.h"
#include "translate-compare/compare/CompareLook.h"

namespace {

using namespace compare_look;

// Draws the fill and a one-pixel outline within the given rectangle; an outline colour with alpha
// 0 leaves the stroke out.
void FillOutlinedRoundRect(QPainter& painter, const QRect& rect, qreal radius, const QColor& fill,
                           const QColor& outline) {
    // The half-pixel inset centres the stroke on the border pixels, so it stays sharp and does not
    // spill out of the rectangle. A rectangle with no area left after it is not drawn.
    const QRectF shape = QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5);
    if (shape.width() <= 0 || shape.height() <= 0)
        return;
    // A corner takes at most half the shorter side. The AI badge spans y 18 to 40, so its shape is
    // 22 high and its radius of 11 makes both ends full half circles.
    const qreal r = std::min({radius, (shape.width()) / 2, (shape.height()) / 2});
    painter.setPen(outline.alpha() ? QPen(outline, 1) : Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(shape, r, r);
}

}  // namespace

void ComparisonView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Slot(kViewBackground));
    if (width() <= 0 || height() <= 0)
        return;
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    DrawHeader(painter);
    DrawSidePanelHeader(painter);
}

// Places the tabs and the navigator from the left and the two buttons from the right edge, storing
// their rectangles in members on the way, so that these follow the measured labels and the width
// at each paint.
void ComparisonView::DrawHeader(QPainter& painter) {
    const int w = width();
    painter.fillRect(QRect(0, 0, w, kTopBarHeight), Slot(kTopBar));
    painter.fillRect(QRect(0, kTopBarHeight - 1, w, 1), Slot(kBarLine));
    const QFont regular = Font(12);
    const QFont semibold = Font(12, QFont::DemiBold);
    const QFont small = Font(11);
    const QString tabs[3] = {LoadLangString(strings::kCompareSideBySide), LoadLangString(strings::kCompareRevision),
                             LoadLangString(strings::kCompareRegions)};
    int widths[3];
    int total = 0;
    painter.setFont(regular);
    for (int i = 0; i < 3; ++i) {
        // Measured in the regular font even for the selected tab, so the tabs keep their places
        // when the selection moves; the 20 pixels of padding also leave room for the wider
        // semibold label.
        widths[i] = painter.fontMetrics().horizontalAdvance(tabs[i]) + 20;
        total += widths[i] + 2;
    }
    // A QRect made of two points includes both corners. Tab widths of 80, 70 and 60 give a total
    // of 216: the tabs start at 17, 99 and 171, the last ends at 230 and this group at 232.
    FillOutlinedRoundRect(painter, QRect(QPoint(14, 12), QPoint(total + 16, 42)), 7, Slot(kGroup), Slot(kGroup));
    int x = 17;
    for (int i = 0; i < 3; ++i) {
        modeTabs_[i] = QRect(x, 14, widths[i], 26);
        // A tab's index is its view mode, so a mode outside 0 to 2 would highlight none.
        const bool selected = i == viewMode_;
        if (selected)
            FillOutlinedRoundRect(painter, modeTabs_[i], 5, Slot(kControl), Slot(kLine));
        painter.setFont(selected ? semibold : regular);
        painter.setPen(Slot(selected ? kStrongText : kMutedText));
        painter.drawText(modeTabs_[i], Qt::AlignCenter | Qt::TextSingleLine, tabs[i]);
        x += widths[i] + 2;
    }
    const int t = total;
    // The navigator hangs on the tabs' total width: longer tab labels push it to the right, 9
    // pixels clear of the group.
    FillOutlinedRoundRect(painter, QRect(QPoint(t + 26, 12), QPoint(t + 162, 42)), 8, Slot(kControl), Slot(kLine));
    previous_ = QRect(QPoint(t + 29, 14), QPoint(t + 55, 40));
    next_ = QRect(QPoint(t + 133, 14), QPoint(t + 159, 40));
    painter.setFont(semibold);
    painter.setPen(Slot(kStrongText));
    painter.drawText(previous_, Qt::AlignCenter, QStringLiteral("\u2039"));
    painter.drawText(next_, Qt::AlignCenter, QStringLiteral("\u203A"));
    painter.setFont(small);
    painter.setPen(Slot(kMutedText));
    // The counter has the 77 pixels between the arrows, t + 56 to t + 132; a longer text is
    // elided, not drawn over them.
    const QRect counter(QPoint(previous_.right() + 1, 12), QPoint(next_.left() - 1, 42));
    painter.drawText(counter, Qt::AlignCenter | Qt::TextSingleLine,
                     painter.fontMetrics().elidedText(CounterText(), Qt::ElideRight, counter.width()));
    // Both buttons are 89 pixels wide whatever the language, which is why their labels are elided
    // to 85.
    export_ = QRect(QPoint(w - 198, 14), QPoint(w - 110, 44));
    close_ = QRect(QPoint(w - 102, 14), QPoint(w - 14, 44));
    painter.setFont(regular);
    for (const auto& [box, text] : {std::pair{export_, LoadLangString(strings::kCompareExportReport)},
                                    std::pair{close_, LoadLangString(strings::kCompareClose)}}) {
        FillOutlinedRoundRect(painter, box, 8, Slot(kControl), Slot(kLine));
        painter.setPen(Slot(kStrongText));
        painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine,
                         painter.fontMetrics().elidedText(text, Qt::ElideRight, box.width() - 4));
    }
    if (AiMode()) {
        const QRect badge(QPoint(export_.left() - 80, 18), QPoint(export_.left() - 8, 40));
        FillOutlinedRoundRect(painter, badge, 11, Slot(kSelectedFill), Slot(kSelectedOutline));
        painter.setFont(small);
        painter.setPen(Slot(kAccent));
        painter.drawText(badge, Qt::AlignCenter | Qt::TextSingleLine, LoadLangString(strings::kCompareAi));
    }
}

void ComparisonView::DrawSidePanelHeader(QPainter& painter) {
    const int w = width();
    const int h = height();
    const int rw = SidePanelWidth();
    const int x0 = w - rw;
    painter.fillRect(QRect(x0, kTopBarHeight, rw, h - kTopBarHeight), Slot(kSidePanel));
    painter.fillRect(QRect(x0, kTopBarHeight, 1, h - kTopBarHeight), Slot(kLine));
    painter.fillRect(QRect(x0, kTopBarHeight, rw, 1), Slot(kLine));
    painter.fillRect(QRect(x0, 100, rw, 1), Slot(kLine));
    QFont bold = Font(13, QFont::Bold);
    const QFont regular = Font(12);
    painter.setFont(bold);
    painter.setPen(Slot(kStrongText));
    const QRect title(x0 + 14, kTopBarHeight, rw - 28, 46);
    painter.drawText(title, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     LoadLangString(AiMode() ? strings::kCompareAiAnalysis : strings::kCompareChangeList));
    // Must be measured while the bold font is still set: after the switch below, the metrics would
    // be those of the regular font.
    const int titleWidth = painter.fontMetrics().horizontalAdvance(
        LoadLangString(AiMode() ? strings::kCompareAiAnalysis : strings::kCompareChangeList));
    painter.setFont(regular);
    painter.setPen(Slot(kMutedText));
    // The totals start 12 pixels after the title but not left of x0 + 90: a title 50 wide gives x0
    // + 90, one 120 wide gives x0 + 146.
    const QRect totals(QPoint(std::max(x0 + 90, x0 + 14 + titleWidth + 12), kTopBarHeight), QPoint(w - 14, 99));
    painter.drawText(totals, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     painter.fontMetrics().elidedText(TotalsText(), Qt::ElideRight, totals.width()));
    const QString labels[4] = {LoadLangString(strings::kCompareAll), LoadLangString(strings::kCompareDeleted),
                               LoadLangString(strings::kCompareAdded), LoadLangString(strings::kCompareModified)};
    int x = x0 + 14;
    for (int i = 0; i < 4; ++i) {
        // The first chip has no colour square and pads its label by 8 on both sides; the others
        // start the label at 16, behind the square.
        const int chipWidth = painter.fontMetrics().horizontalAdvance(labels[i]) + (i == 0 ? 16 : 26);
        chips_[i] = QRect(QPoint(x, 106), QPoint(x + chipWidth, 130));
        const bool selected = i == kindFilter_;
        FillOutlinedRoundRect(painter, chips_[i], 6, Slot(selected ? kSelectedFill : kGroup),
                              Slot(selected ? kSelectedOutline : kLine));
        // Filter 0 shows all kinds, so chip i stands for change kind i - 1.
        if (i > 0)
            painter.fillRect(QRect(x + 8, 115, 6, 6), QColor::fromRgb(ChangeKindColor(i - 1)));
        painter.setPen(Slot(selected ? kAccent : kStrongText));
        painter.drawText(QRect(QPoint(x + (i == 0 ? 8 : 16), 106), QPoint(chips_[i].right(), 130)),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, labels[i]);
        // Leaves 6 clear pixels between chips: a first chip at 14 with a label 40 wide ends at 70,
        // and the next starts at 77.
        x = chips_[i].right() + 1 + 6;
    }
}
