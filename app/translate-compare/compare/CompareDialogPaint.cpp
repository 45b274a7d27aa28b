// CompareDialog: where its parts lie and how they are drawn; the places drawn are the places
// clicked.
#include <QFileInfo>
#include <QPainter>

#include "base/lang/LanguageLayer.h"
#include "base/resources/CompareStringTable.h"
#include "translate-compare/compare/AiCompareJob.h"
#include "translate-compare/compare/CompareDialog.h"
#include "translate-compare/compare/CompareLook.h"
#include "ui/ThemeSlots.h"
#include "ui/kit/ButtonThemeSlots.h"

namespace {

using namespace compare_look;

void RoundRect(QPainter& painter, const QRect& rect, qreal radius, const QColor& fill, const QColor& outline) {
    // The half-pixel inset puts the one-pixel outline on pixel centres. Without it, antialiasing
    // would spread the line over two rows of pixels.
    const QRectF shape = QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5);
    if (shape.width() <= 0 || shape.height() <= 0)
        return;
    painter.setPen(QPen(outline, 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(shape, radius, radius);
}

// With elide the text stays on one line and is cut with an ellipsis at the width of the rectangle;
// without it the text wraps, which the longer notes need.
void Text(QPainter& painter, const QRect& rect, const QString& text, const QFont& font, const QColor& color,
          int flags = Qt::AlignLeft | Qt::AlignVCenter, bool elide = true) {
    painter.setFont(font);
    painter.setPen(color);
    if (elide) {
        painter.drawText(rect, flags | Qt::TextSingleLine,
                         painter.fontMetrics().elidedText(text, Qt::ElideRight, rect.width()));
    } else {
        painter.drawText(rect, flags | Qt::TextWordWrap, text);
    }
}

// An empty path has no file name, so the card shows its caption instead.
QString FileName(const QString& path, unsigned captionId) {
    const QString name = QFileInfo(path).fileName();
    return name.isEmpty() ? LoadLangString(captionId) : name;
}

}  // namespace

// Computes every rectangle that HitTest and the painting share. Both corner points belong to a
// QRect. At the fixed width of 640, r is 616, so the content runs from x = 24 to 616; only Cancel
// and Start depend on the height.
void CompareDialog::Layout() {
    const int w = width();
    const int h = height();
    const int r = w - 24;
    closeBox_ = QRect(QPoint(w - 36, 10), QPoint(w - 10, 36));
    oldCard_ = QRect(QPoint(24, 88), QPoint(r, 146));
    newCard_ = QRect(QPoint(24, 156), QPoint(r, 214));
    // Measured from the card's right edge, so the button follows the card: x from 540 to 604, y
    // from 103 to 131.
    oldChange_ =
        QRect(QPoint(oldCard_.right() - 76, oldCard_.top() + 15), QPoint(oldCard_.right() - 12, oldCard_.top() + 43));
    newChange_ =
        QRect(QPoint(newCard_.right() - 76, newCard_.top() + 15), QPoint(newCard_.right() - 12, newCard_.top() + 43));
    // Bridges the gap between the cards, which end at y = 146 and start again at 156. At x from
    // 486 to 508 it keeps left of both Change buttons.
    swap_ = QRect(QPoint(r - 130, 142), QPoint(r - 108, 160));
    // Two equal cards with their facing edges 10 apart: half is 291, giving 24 to 315 and 325 to
    // 616.
    const int half = (r - 34) / 2;
    modeCards_[0] = QRect(QPoint(24, 246), QPoint(24 + half, 342));
    modeCards_[1] = QRect(QPoint(half + 34, 246), QPoint(r, 342));
    // The same split for the chips with 16 between the columns: c is 288, giving 24 to 312 and 328
    // to 616.
    const int c = (r - 40) / 2;
    chips_[0] = QRect(QPoint(24, 370), QPoint(c + 24, 398));
    chips_[1] = QRect(QPoint(c + 40, 370), QPoint(r, 398));
    chips_[2] = QRect(QPoint(24, 398), QPoint(c + 24, 426));
    chips_[3] = QRect(QPoint(c + 40, 398), QPoint(r, 426));
    cancel_ = QRect(QPoint(r - 184, h - 56), QPoint(r - 108, h - 22));
    start_ = QRect(QPoint(r - 100, h - 56), QPoint(r, h - 22));
}

void CompareDialog::DrawFileCard(QPainter& painter, const QRect& card, bool old) {
    const CompareSource& file = old ? oldFile_ : newFile_;
    const unsigned caption = old ? strings::kCompareOldDocument : strings::kCompareNewDocument;
    RoundRect(painter, card, 8, Slot(kControl), Slot(kLine));
    const QRect icon(QPoint(card.left() + 12, card.top() + 12), QPoint(card.left() + 46, card.top() + 46));
    RoundRect(painter, icon, 7, Slot(kOddRow), Slot(kOddRow));
    Text(painter, icon, QStringLiteral("PDF"), Font(10), Slot(theme_slot::kAccentText), Qt::AlignCenter);
    // The text ends 90 before the card's right edge, at x = 526, short of the Change button at
    // 540.
    Text(painter, QRect(QPoint(card.left() + 56, card.top() + 9), QPoint(card.right() - 90, card.top() + 30)),
         FileName(file.path, caption), Font(13, QFont::DemiBold), Slot(kStrongText));
    Text(painter, QRect(QPoint(card.left() + 56, card.top() + 30), QPoint(card.right() - 90, card.top() + 50)),
         old ? oldDescription_ : newDescription_, Font(11), Slot(kMutedText));
    const QRect button = old ? oldChange_ : newChange_;
    // 200 and 300 are the hover codes of kOldChange and kNewChange, as mouseMoveEvent packs them.
    RoundRect(painter, button, 6, Slot(hover_ == (old ? 200 : 300) ? kGroup : kControl), Slot(kLine));
    Text(painter, button, LoadLangString(strings::kCompareChangeFile), Font(11), Slot(kStrongText), Qt::AlignCenter);
}

void CompareDialog::DrawModeCard(QPainter& painter, const QRect& card, bool ai) {
    // Selection wins over hovering for the fill, while either one gives the card the stronger
    // outline.
    const bool selected = mode_ == (ai ? kAi : kBasic);
    const bool hot = hover_ == (ai ? 501 : 500);
    RoundRect(painter, card, 10,
              Slot(selected ? kSelectedFill
                   : hot    ? kGroup
                            : kControl),
              Slot(selected || hot ? kSelectedOutline : kLine));
    const QString title = LoadLangString(ai ? strings::kCompareAi : strings::kCompareBasic);
    const QFont strong = Font(13, QFont::DemiBold);
    Text(painter, QRect(QPoint(card.left() + 14, card.top() + 10), QPoint(card.right() - 14, card.top() + 32)), title,
         strong, Slot(kStrongText));
    // Measured with the font the title is drawn in, because the badge starts 8 after the title's
    // end and must move with its length in each language.
    const int tw = QFontMetrics(strong).horizontalAdvance(title);
    const QString badgeText = LoadLangString(ai ? strings::kCompareOnline : strings::kCompareLocal);
    const int bw = QFontMetrics(Font(10)).horizontalAdvance(badgeText);
    // The badge is 14 wider than its text. With the card at 24, a title of 100 and a badge text of
    // 40, it runs from 146 to 200.
    const QRect badge(QPoint(card.left() + 14 + tw + 8, card.top() + 12),
                      QPoint(card.left() + 14 + tw + bw + 22, card.top() + 28));
    RoundRect(painter, badge, 8, Slot(ai ? kSelectedFill : kGroup), Slot(ai ? kSelectedOutline : kGroup));
    Text(painter, badge, badgeText, Font(10), Slot(ai ? theme_slot::kAccentText : kMutedText), Qt::AlignCenter);
    Text(painter, QRect(QPoint(card.left() + 14, card.top() + 36), QPoint(card.right() - 14, card.top() + 70)),
         LoadLangString(ai ? strings::kCompareAiText : strings::kCompareBasicText), Font(11), Slot(kMutedText),
         Qt::AlignLeft | Qt::AlignTop, false);
    Text(painter, QRect(QPoint(card.left() + 14, card.bottom() - 26), QPoint(card.right() - 14, card.bottom() - 8)),
         LoadLangString(ai ? strings::kCompareAiExamples : strings::kCompareBasicExamples), Font(10), Slot(kMutedText));
}

void CompareDialog::paintEvent(QPaintEvent*) {
    // Placing the parts again before drawing keeps the rectangles in step with the current size.
    Layout();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const int w = width();
    const int h = height();
    painter.fillRect(rect(), Slot(kWindowBackground));
    RoundRect(painter, QRect(24, 16, 30, 30), 8, Slot(kAccent), Slot(kAccent));
    Text(painter, QRect(24, 16, 30, 30), QStringLiteral("A"), Font(13, QFont::DemiBold), Qt::white, Qt::AlignCenter);
    Text(painter, QRect(QPoint(64, 16), QPoint(w - 60, 46)), LoadLangString(strings::kCompareTitle),
         Font(16, QFont::DemiBold), Slot(kStrongText));
    // 100 is the hover code of the close box.
    painter.setPen(QPen(Slot(hover_ == 100 ? kStrongText : kMutedText), 1.5));
    painter.drawLine(closeBox_.center() + QPoint(-5, -5), closeBox_.center() + QPoint(5, 5));
    painter.drawLine(closeBox_.center() + QPoint(5, -5), closeBox_.center() + QPoint(-5, 5));
    Text(painter, QRect(QPoint(24, 62), QPoint(w - 24, 84)), LoadLangString(strings::kCompareDocuments), Font(11),
         Slot(kMutedText));
    DrawFileCard(painter, oldCard_, true);
    DrawFileCard(painter, newCard_, false);
    // Drawn after both cards because it overlaps their edges; the cards would otherwise paint over
    // it.
    RoundRect(painter, swap_, 9, Slot(hover_ == 400 ? kGroup : kControl), Slot(kLine));
    Text(painter, swap_, QStringLiteral("\u21C5"), Font(11), Slot(kMutedText), Qt::AlignCenter);
    // The note follows the modified document, not a slot: it survives a swap and disappears once
    // neither file is that document.
    if (documentModified_ && !modifiedPath_.isEmpty() &&
        (oldFile_.path == modifiedPath_ || newFile_.path == modifiedPath_))
        Text(painter, QRect(QPoint(24, 216), QPoint(w - 24, 232)), LoadLangString(strings::kCompareUnsavedNote),
             Font(10), Slot(kMutedText));
    // Starts at y = 232, where the unsaved note ends, and stops just above the mode cards at 246.
    const QRect modeBand(QPoint(24, 224 + 8), QPoint(w - 24, 244));
    Text(painter, modeBand, LoadLangString(strings::kCompareMode), Font(11), Slot(kMutedText));
    // The hint is right-aligned in the same band and gives up its first 100 pixels to the label.
    Text(painter, modeBand.adjusted(100, 0, 0, 0), LoadLangString(strings::kCompareModeHint), Font(10),
         Slot(kMutedText), Qt::AlignRight | Qt::AlignVCenter);
    DrawModeCard(painter, modeCards_[0], false);
    DrawModeCard(painter, modeCards_[1], true);
    Text(painter, QRect(QPoint(24, 348), QPoint(w - 24, 368)), LoadLangString(strings::kCompareFilters), Font(11),
         Slot(kMutedText));
    // The order must match filters_ and chips_, and the order in which Start copies the filters
    // into the options; otherwise a label would switch another filter.
    const unsigned chipTexts[4] = {strings::kCompareIgnoreCase, strings::kCompareIgnoreSpaces,
                                   strings::kCompareIgnorePunctuation, strings::kCompareIgnoreHeaderFooter};
    for (int i = 0; i < 4; ++i) {
        const QRect chip = chips_[i];
        if (hover_ == 600 + i)
            RoundRect(painter, chip, 6, Slot(kGroup), Slot(kGroup));
        // Both corners count, so the box is 16 by 16 pixels.
        const QRect box(QPoint(chip.left() + 4, chip.top() + 7), QPoint(chip.left() + 19, chip.top() + 22));
        if (filters_[i]) {
            RoundRect(painter, box, 4, Slot(kAccent), Slot(kAccent));
            Text(painter, box, QStringLiteral("\u2713"), Font(10), Qt::white, Qt::AlignCenter);
        } else {
            RoundRect(painter, box, 4, Slot(kControl), Slot(kLine));
        }
        Text(painter, QRect(QPoint(chip.left() + 28, chip.top()), chip.bottomRight()), LoadLangString(chipTexts[i]),
             Font(12), Slot(kStrongText));
    }
    Text(painter, QRect(QPoint(24, 428), QPoint(w - 24, 446)), LoadLangString(strings::kCompareBandsNote), Font(10),
         Slot(kMutedText));
    // The taller AI layout makes room for this: the note ends at y = 496, above the separator at
    // 572 - 68 = 504. In Basic mode the separator is already at 444.
    if (mode_ == kAi)
        Text(painter, QRect(QPoint(24, 452), QPoint(w - 24, 496)), LoadLangString(strings::kComparePrivacyNote),
             Font(10), Slot(kMutedText), Qt::AlignLeft | Qt::AlignTop, false);
    painter.fillRect(QRect(0, h - 68, w, 1), Slot(kBarLine));
    // The footer text ends 16 before the Cancel button, so a long translation is shortened rather
    // than drawn under it.
    if (mode_ == kBasic)
        Text(painter, QRect(QPoint(24, h - 56), QPoint(cancel_.left() - 16, h - 22)),
             LoadLangString(strings::kCompareBasicFooter), Font(11), Slot(kMutedText));
    RoundRect(painter, cancel_, 8, Slot(hover_ == 800 ? kGroup : kControl), Slot(kLine));
    Text(painter, cancel_, LoadLangString(strings::kCompareCancel), Font(12), Slot(kStrongText), Qt::AlignCenter);
    // While a compare runs the button keeps its fill: the progress it shows must read as well.
    RoundRect(painter, start_, 8, Slot(button_slot::kPrimaryFill[0]), Slot(button_slot::kPrimaryFill[0]));
    // The progress ("Comparing... 12/117") gets a smaller font rather than losing its numbers.
    const QString startText = StartText();
    const QRect startTextBox = start_.adjusted(2, 0, -2, 0);
    int startSize = 12;
    // The box is 97 pixels wide. A longer text goes down from size 12 one step at a time and stops
    // at 9; if it is still too wide, Text shortens it with an ellipsis.
    while (startSize > 9 && QFontMetrics(Font(startSize)).horizontalAdvance(startText) > startTextBox.width())
        --startSize;
    Text(painter, startTextBox, startText, Font(startSize), Slot(button_slot::kPrimaryText[0]), Qt::AlignCenter);
    // The dialog has no window frame: a line marks its edge.
    painter.setPen(QPen(Slot(kLine), 1));
    // The last RoundRect left its brush set, and drawRect would fill the whole dialog with it,
    // covering everything drawn so far.
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}
