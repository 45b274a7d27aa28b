/*
 * Measures and paints one menu row from its text, pictures and state flags. Measure and Draw are
 * two halves of one layout: the paddings that Measure adds up are those Draw spends on the
 * picture, label, shortcut and chevron, so a change in one needs its counterpart in the other.
 * Label and Shortcut split the single text string at its last tab, and both methods go through
 * them. Sub-entries are owned by the entry they are added to.
 */
#include "ui/kit/PopupMenuEntry.h"

#include <QPainter>

#include <algorithm>

#include "ui/DrawingPrimitives.h"
#include "ui/ThemeManager.h"

namespace {

// Theme slots are looked up at every paint and so follow a theme change, while the two check
// colours are read once, in the constructor, and then belong to the entry.
constexpr int kRowSlot = 473;
constexpr int kRowHotSlot = 475;
constexpr int kRowChosenSlot = 476;
constexpr int kTextSlot = 477;
constexpr int kTextDisabledSlot = 478;
constexpr int kTextHotSlot = 479;
constexpr int kTextCheckedSlot = 480;
constexpr int kShortcutSlot = 481;
constexpr int kShortcutHotSlot = 483;
constexpr int kShortcutChosenSlot = 484;
constexpr int kChevronSlot = 486;
constexpr int kSeparatorSlot = 487;
constexpr int kLabelSizeSlot = 489;
constexpr int kShortcutSizeSlot = 490;

const ThemeManager& Theme() { return *ThemeManager::GetInstance(); }

// In layout units, not pixels: a picture 32 pixels wide with a device pixel ratio of 2 counts as
// 16.
QSizeF ImageSize(const QImage& image) { return image.deviceIndependentSize(); }

}  // namespace

PopupMenuEntry::PopupMenuEntry(QString itemText, int id)
    : DropDownItem(std::move(itemText)), checkMarkColor(Theme().Color(kTextSlot)),
      checkedTextColor(Theme().Color(kTextCheckedSlot)) {
    commandId = id;
}

QString PopupMenuEntry::Label() const {
    const int tab = static_cast<int>(text.lastIndexOf(QLatin1Char('\t')));
    if (tab < 0)
        return text;
    // Cutting at the last tab can leave earlier ones behind: "Copy\t\tCtrl+C" first gives
    // "Copy\t", and the loop takes it down to "Copy".
    QString label = text.left(tab);
    while (label.endsWith(QLatin1Char('\t')))
        label.chop(1);
    return label;
}

QString PopupMenuEntry::Shortcut() const {
    const int tab = static_cast<int>(text.lastIndexOf(QLatin1Char('\t')));
    return tab < 0 ? QString() : text.mid(tab);
}

PopupMenuEntry* PopupMenuEntry::SubItem(int index) const {
    return index >= 0 && index < static_cast<int>(subItems.size()) ? static_cast<PopupMenuEntry*>(subItems[index].get())
                                                                   : nullptr;
}

QSize PopupMenuEntry::Measure() const {
    // Separators are added with an empty text and end here; the default QSize is an invalid one,
    // so they ask for no size of their own.
    if (text.isEmpty())
        return {};
    const ThemeManager& theme = Theme();
    const QSize label = MeasureText(Label(), theme.FaceName(), theme.FontSize(kLabelSizeSlot), kFontRegular);
    int width = 4;
    // With a picture 16 wide, a label of 60 and a shortcut of 40, the width grows from 24 to 104
    // to 184, and a chevron makes it 200. An entry without a picture of its own reserves the
    // theme's icon size, which keeps the labels in one column.
    if (hasImage)
        width = (normalImage.isNull() ? theme.GetMenuIconSize() : static_cast<int>(ImageSize(normalImage).width())) + 8;
    width += label.width() + 20;
    const QString shortcut = Shortcut();
    if (!shortcut.isEmpty())
        width +=
            MeasureText(shortcut.trimmed(), theme.FaceName(), theme.FontSize(kShortcutSizeSlot), kFontRegular).width() +
            40;
    if (HasSubItems())
        width += 16;
    const int height = std::max(label.height(), static_cast<int>(ImageSize(normalImage).height()));
    return {width, height};
}

void PopupMenuEntry::Draw(QPainter& painter, int offset) const {
    const ThemeManager& theme = Theme();
    // The row's rectangle is kept unscrolled; offset moves it up as it falls below zero.
    const QRect row = rect.translated(0, offset);
    if (separator) {
        const int middle = row.top() + row.height() / 2;
        DrawRoundCapLine(painter, theme.Color(kSeparatorSlot), 1.0f, row.left(), middle, row.right() + 1, middle);
        return;
    }
    const uint32_t background = theme.Color(highlighted ? kRowHotSlot : checked ? kRowChosenSlot : kRowSlot);
    DrawRoundRect(painter, row, 12.0f, 1.0f, background, true, background);

    int x = row.left() + 4;
    if (hasImage) {
        const QImage& image = mark && !checkedImage.isNull() ? checkedImage : normalImage;
        if (!image.isNull()) {
            const QSizeF size = ImageSize(image);
            painter.drawImage(QPointF(x, row.top() + (row.height() - size.height()) / 2), image);
            x += static_cast<int>(size.width()) + 4;
        } else {
            x += theme.GetMenuIconSize() + 4;
        }
    }

    uint32_t textColor = theme.Color(highlighted ? kTextHotSlot : kTextSlot);
    // Later tests win: a mark overrides the hot colour, and a disabled entry overrides both.
    if (mark)
        textColor = checkedTextColor;
    if (!enabled)
        textColor = theme.Color(kTextDisabledSlot);
    DrawTextInRect(painter, Label(), QRectF(x, row.top(), row.right() + 1 - x, row.height()), {}, textColor,
                   theme.FaceName(), theme.FontSize(kLabelSizeSlot), kFontRegular);

    int end = row.right() + 1;
    if (HasSubItems()) {
        // The middle of a chevron 12 high: for a row at 0 with a height of 24, m is 12 and the
        // strokes run from 6 to 18. An entry with sub-entries shows this in place of its check
        // mark.
        const int m = row.top() + (row.height() - 12) / 2 + 6;
        const uint32_t chevron = theme.Color(kChevronSlot);
        DrawRoundCapLine(painter, chevron, 2.0f, end - 14, m - 6, end - 6, m);
        DrawRoundCapLine(painter, chevron, 2.0f, end - 6, m, end - 14, m + 6);
        end -= 20;
    } else if (mark) {
        const float x0 = static_cast<float>(end - 20);
        const float y0 = static_cast<float>(row.top() + (row.height() - 16) / 2);
        QPen pen(QColor::fromRgba(checkMarkColor), 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        const QPointF points[] = {{x0 + 2.4f, y0 + 7.2f}, {x0 + 6.4f, y0 + 11.2f}, {x0 + 12.8f, y0 + 3.2f}};
        painter.drawPolyline(points, 3);
    }

    const QString shortcut = Shortcut().trimmed();
    if (!shortcut.isEmpty()) {
        const float size = theme.FontSize(kShortcutSizeSlot);
        const int width = MeasureText(shortcut, theme.FaceName(), size, kFontRegular).width() + 4;
        uint32_t color = theme.Color(highlighted ? kShortcutHotSlot : checked ? kShortcutChosenSlot : kShortcutSlot);
        if (!enabled)
            color = theme.Color(kTextDisabledSlot);
        // The text ends 12 before end, which a chevron has already moved in by 20. With a right
        // edge of 200 and a width of 44 it spans 144 to 188, or 124 to 168 beside a chevron.
        DrawTextInRect(painter, shortcut, QRectF(end - 12 - width, row.top(), width, row.height()), {}, color,
                       theme.FaceName(), size, kFontRegular);
    }
}

DropDownItem* PopupMenuEntry::AddSubItem(const QString& subText, int id) {
    // The entry keeps ownership; the returned pointer lasts as long as the sub-entry does, even
    // when more are added.
    subItems.push_back(std::make_unique<PopupMenuEntry>(subText, id));
    return subItems.back().get();
}
