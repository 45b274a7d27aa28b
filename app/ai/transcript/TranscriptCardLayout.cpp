/*
 * Measures text and computes boxes without painting. LayoutCard rejects a card without text or
 * room, then one of two layouts stacks the parts downwards, each starting where the one above
 * ended, and sets the total height. The welcome measures its body as plain text and leaves the
 * document empty; the other kinds write it into the document and read the height back. Painting
 * needs the fonts used here, or the text will not match its boxes.
 */
#include "ai/transcript/TranscriptCardLayout.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

#include "ai/transcript/AiPanelStyle.h"
#include "ai/transcript/TranscriptWriter.h"

namespace {

constexpr int kSideMargins = 50;
constexpr int kIconBox = 62;
constexpr int kButtonHeight = 34;
constexpr int kStackedButtonPitch = 40;
constexpr int kRowButtonPadding = 22;
constexpr int kRowButtonGap = 8;
constexpr int kMinTextWidth = 20;
constexpr int kMinDescriptionHeight = 34;
constexpr int kDescriptionLimit = 4000;
constexpr int kBottomPadding = 24;
// The welcome's title and its document badge: the name on one line, the line about the file
// under it, beside the badge's "PDF" square.
constexpr int kWelcomeTitleTop = 84;
constexpr int kWelcomeTitleLine = 22;
constexpr int kBadgeTextLeft = 43;
constexpr int kBadgeTextRight = 8;
constexpr int kBadgeTitleTop = 8;
constexpr int kBadgeInfoTop = 25;
constexpr int kBadgeInfoLine = 15;
constexpr int kBadgeBottomPadding = 4;

// The right and bottom edges are exclusive, while QRect::bottom() is the last row inside: a box
// from 110 to 154 has bottom() 153. Hence the + 1 where a part goes below a box.
QRect Box(int left, int top, int right, int bottom) { return QRect(left, top, right - left, bottom - top); }

// The height of the text wrapped at words in the width, at least one line of the given height.
int WrappedHeight(const QFont& font, int width, const QString& text, int oneLine) {
    if (text.isEmpty() || width <= kMinTextWidth)
        return oneLine;
    const QRect measured =
        QFontMetrics(font).boundingRect(QRect(0, 0, width, kDescriptionLimit), Qt::TextWordWrap, text);
    return std::max(oneLine, measured.height());
}

// With one-line texts: title 84 to 106, badge 110 to 154, description 164 to 198, button 202 to
// 236, height 260.
void LayoutWelcome(const TranscriptCard& card, int a, const CardFonts& fonts, TranscriptCardLayout& layout) {
    layout.icon = Box((a - kIconBox) / 2, 8, (a + kIconBox) / 2, 70);
    // In a narrow panel the title and the document's line wrap, and what follows moves down.
    const int titleBottom = kWelcomeTitleTop + WrappedHeight(fonts.title, a, card.title, kWelcomeTitleLine);
    layout.title = Box(0, kWelcomeTitleTop, a, titleBottom);
    const int badgeTop = titleBottom + 4;
    const int textRight = a - kBadgeTextRight;
    // Counted from the badge's top, not the card's.
    const int infoBottom =
        kBadgeInfoTop + WrappedHeight(fonts.caption, textRight - kBadgeTextLeft, card.badgeSubtitle, kBadgeInfoLine);
    layout.badge = Box(0, badgeTop, a, badgeTop + infoBottom + kBadgeBottomPadding);
    layout.badgeTitle = Box(kBadgeTextLeft, badgeTop + kBadgeTitleTop, textRight, badgeTop + kBadgeInfoTop);
    layout.badgeSubtitle = Box(kBadgeTextLeft, badgeTop + kBadgeInfoTop, textRight, badgeTop + infoBottom);
    const int descriptionTop = layout.badge.bottom() + 1 + 10;
    int description = kMinDescriptionHeight;
    if (!card.body.isEmpty() && a > kMinTextWidth) {
        // The width must equal that of the description box below, which runs from 2 to a - 2, or
        // the lines wrap differently.
        const QRect measured = QFontMetrics(fonts.caption)
                                   .boundingRect(QRect(0, 0, a - 4, kDescriptionLimit), Qt::TextWordWrap, card.body);
        description = std::max(kMinDescriptionHeight, measured.height() + 2);
    }
    layout.description = Box(2, descriptionTop, a - 2, descriptionTop + description);
    int d = descriptionTop + description + 4;
    // The welcome shows its first button only, full width.
    if (!card.buttons.empty()) {
        layout.buttons.push_back(Box(0, d, a, d + kButtonHeight));
        d += kButtonHeight;
    }
    layout.height = d + kBottomPadding;
}

void LayoutNotice(const TranscriptCard& card, int a, const CardFonts& fonts, QTextDocument& body,
                  TranscriptCardLayout& layout) {
    // Text starts 16 to the right of the buttons (kCardTextLeft against kCardWelcomeLeft); this
    // gives both the same right edge.
    const int textWidth = a - 16;
    int h = 0;
    if (!card.title.isEmpty()) {
        layout.title = Box(0, 0, textWidth, 20);
        h = 30;
    }
    if (!card.badgeTitle.isEmpty()) {
        layout.badge = Box(0, h, textWidth, h + 44);
        h += 50;
    }
    if (!card.body.isEmpty() && textWidth > kMinTextWidth) {
        // The height is valid only once the text is written and the width set. Rounding up keeps
        // the last line whole.
        WriteCardBody(body, card.body, card.muted);
        body.setTextWidth(textWidth);
        const int bodyHeight = static_cast<int>(std::ceil(body.documentLayout()->documentSize().height()));
        layout.description = Box(0, h, textWidth, h + bodyHeight);
        h = std::max(h, layout.description.bottom() + 1);
    }
    if (!card.buttons.empty()) {
        if (card.buttons.front().vertical) {
            h += 10;
            // The pitch is a button of 34 and a gap of 6; the last gap is taken back below. From h
            // = 60, two buttons end at 94 and 134.
            for (size_t i = 0; i < card.buttons.size(); ++i) {
                layout.buttons.push_back(Box(0, h, a, h + kButtonHeight));
                h += kStackedButtonPitch;
            }
            h -= 6;
        } else {
            // Right-aligned row, each button fitted to its own label, the first on the left.
            const QFontMetrics metrics(fonts.label);
            int right = a;
            std::vector<QRect> row;
            // Only the right edge is known, so the last button is placed first; inserting at the
            // front keeps the order of card.buttons. With a = 200 and labels 40 and 60 wide, they
            // take 48 to 110 and 118 to 200.
            for (auto button = card.buttons.rbegin(); button != card.buttons.rend(); ++button) {
                const int width = metrics.horizontalAdvance(button->label) + kRowButtonPadding;
                row.insert(row.begin(), Box(right - width, h + 8, right, h + kButtonHeight));
                right -= width + kRowButtonGap;
            }
            layout.buttons = row;
            h += kButtonHeight;
        }
    }
    layout.height = std::max(h + kBottomPadding, kCardMinHeight);
}

}  // namespace

TranscriptCardLayout LayoutCard(const TranscriptCard& card, int contentWidth, const CardFonts& fonts,
                                QTextDocument& body) {
    TranscriptCardLayout layout;
    // Cleared before the early return, so no text of an earlier card remains. A rejected card has
    // height 0, even if it has buttons.
    body.clear();
    if (!card.HasText() || contentWidth <= 40)
        return layout;
    const int a = contentWidth - kSideMargins;
    if (card.kind == kCardWelcome)
        LayoutWelcome(card, a, fonts, layout);
    else
        LayoutNotice(card, a, fonts, body, layout);
    return layout;
}

CardFonts CardFontsOfStyle() {
    const AiPanelStyle& style = AiPanelStyle::Get();
    QFont face = QGuiApplication::font();
    if (!style.fontFace.isEmpty())
        face.setFamily(style.fontFace);
    CardFonts fonts{face, face, face};
    if (style.captionFontSize > 0)
        fonts.caption.setPointSizeF(style.captionFontSize);
    if (style.labelFontSize > 0)
        fonts.label.setPointSizeF(style.labelFontSize);
    // Copied after the label size is set, which the title keeps when the style has no title size.
    fonts.title = fonts.label;
    if (style.titleFontSize > 0)
        fonts.title.setPointSizeF(style.titleFontSize);
    fonts.title.setBold(true);
    return fonts;
}
