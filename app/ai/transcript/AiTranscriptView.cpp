/*
 * Shows the entries as rich text in the browser's document and paints the card by hand over room
 * kept free below them. A card is measured by LayoutCard, given its room by ReserveCardRoom as a
 * bottom margin of the root frame, and drawn by PaintCard at CardTop. That order matters, because
 * the margin and the position both come from the measured height. Mouse events are tested against
 * the card's buttons first and go to the browser when no button is involved; clicked links arrive
 * at OnAnchor.
 */
#include "ai/transcript/AiTranscriptView.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextFrame>
#include <QTextFrameFormat>

#include <algorithm>
#include <cmath>

#include "ai/transcript/AiIconCache.h"
#include "ai/transcript/AiPanelStyle.h"
#include "ai/transcript/TranscriptWriter.h"
#include "ui/icons/IconResources.h"

namespace {

constexpr int kCardGap = 12;  // between the last entry and the card
constexpr int kCardFrameLeft = 12;
constexpr int kCardFrameRightInset = 11;
constexpr int kButtonHitSlack = 2;
// Fixed, not taken from the theme, so the warning dot looks the same in light and dark.
const QColor kWarningDot = QColor::fromRgba(0xFFE5A33C);
constexpr int kWelcomeIconPage = 14;
constexpr int kWelcomeIconSize = 34;
constexpr int kCardTitlePixels = 13;

// A rounded box whose corner arcs sit in corner x corner squares, capped at half the shorter side.
void DrawRoundBox(QPainter& painter, const QRect& box, int corner, const QColor& outline, const QColor& fill,
                  bool outlined = true) {
    // Corner 10 gives radius 5; in a box 6 pixels high the cap makes it 3.
    const double radius = std::min<double>(corner, std::min(box.width(), box.height())) / 2.0;
    painter.setPen(outlined ? QPen(outline, 1) : Qt::NoPen);
    painter.setBrush(fill);
    // The half-pixel inset puts the middle of the one-pixel pen on pixel centres, so the outline
    // stays sharp under antialiasing.
    painter.drawRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

// A size of 0 keeps the size the face already has.
QFont StyledFont(const QFont& face, float points, bool bold) {
    QFont font = face;
    if (points > 0)
        font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

}  // namespace

AiTranscriptView::AiTranscriptView(QWidget* parent) : QTextBrowser(parent) {
    // With link opening off, a click just emits anchorClicked. Otherwise the browser would try to
    // load the anchor as a new source in place of the transcript.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setFrameShape(QFrame::NoFrame);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard | Qt::LinksAccessibleByMouse);
    connect(this, &QTextBrowser::anchorClicked, this, &AiTranscriptView::OnAnchor);
    ApplyStyle();
}

void AiTranscriptView::ApplyStyle() {
    const AiPanelStyle& style = AiPanelStyle::Get();
    QPalette colours = palette();
    colours.setColor(QPalette::Base, StyleColor(style.backgroundColor));
    colours.setColor(QPalette::Text, StyleColor(style.textColor));
    // Alpha 0x78 is 120 of 255, so the selection is a see-through wash of the accent, and selected
    // text can keep its normal colour.
    colours.setColor(QPalette::Highlight, StyleColor((style.accentColor & 0x00FFFFFFu) | 0x78000000u));
    colours.setColor(QPalette::HighlightedText, StyleColor(style.textColor));
    setPalette(colours);
}

void AiTranscriptView::RefreshAfterThemeChange() {
    ApplyStyle();
    QScrollBar* bar = verticalScrollBar();
    // Writing the document again can move the scroll bar, so the offset is taken before and put
    // back after the card's room is restored.
    const int offset = bar->value();
    WriteTranscript(*document(), entries_);
    LayoutCard();
    ReserveCardRoom();
    bar->setValue(offset);
}

void AiTranscriptView::OnAnchor(const QUrl& url) {
    const QString anchor = url.toString();
    // The three kinds of anchor are tried in turn. Copy reads the entry, so its index is checked
    // against entries_; Regenerate passes the index on to the listener.
    if (const int page = PageOfAnchor(anchor); page > 0) {
        emit PageChosen(page);
    } else if (const int copied = EntryOfAnchor(anchor, kCopyAnchorPrefix);
               copied >= 0 && static_cast<size_t>(copied) < entries_.size()) {
        QGuiApplication::clipboard()->setText(EntryClipboardText(entries_[static_cast<size_t>(copied)]));
    } else if (const int again = EntryOfAnchor(anchor, kRegenerateAnchorPrefix); again >= 0) {
        emit RegenerateRequested(again);
    }
}

void AiTranscriptView::SetEntries(const std::vector<TranscriptEntry>& entries) {
    QScrollBar* bar = verticalScrollBar();
    // Must be read before the text changes the maximum. An empty view has value 0 and maximum 0,
    // which counts as the bottom, so the first answer is scrolled to its end.
    const bool atBottom = bar->value() >= bar->maximum();
    entries_ = entries;
    WriteTranscript(*document(), entries);
    // The card's measure does not depend on the entries, so its room is set again without a new
    // layout.
    ReserveCardRoom();
    if (atBottom)
        bar->setValue(bar->maximum());
}

void AiTranscriptView::ScrollToEnd() { verticalScrollBar()->setValue(verticalScrollBar()->maximum()); }

// Returning nothing keeps the browser from fetching images or other resources that an answer
// names.
QVariant AiTranscriptView::loadResource(int, const QUrl&) { return {}; }

void AiTranscriptView::SetCard(const TranscriptCard& card) {
    card_ = card;
    cardShown_ = card_.HasText();
    // Cut before the layout, so that button indexes mean the same in the card, the layout and the
    // hit test.
    if (card_.buttons.size() > static_cast<size_t>(kCardMaxButtons))
        card_.buttons.resize(kCardMaxButtons);
    // Old indexes would point into the new card's buttons. Clearing the pressed one also means
    // that a press begun on the old card cannot trigger an action of the new one.
    hoveredButton_ = -1;
    pressedButton_ = -1;
    LayoutCard();
    ReserveCardRoom();
    if (cardShown_)
        ScrollToEnd();
    viewport()->update();
}

// The leading colons call the free function of the same name, not this method again. It also gets
// cardBody_, the text document that PaintCard draws as the description.
void AiTranscriptView::LayoutCard() {
    cardLayout_ =
        cardShown_ ? ::LayoutCard(card_, viewport()->width(), CardFontsOfStyle(), cardBody_) : TranscriptCardLayout{};
}

void AiTranscriptView::ReserveCardRoom() {
    QTextFrame* root = document()->rootFrame();
    QTextFrameFormat format = root->frameFormat();
    // The frame's bottom margin takes the place of the document margin, so that margin is part of
    // the sum. With a margin of 4 and a card 100 high, the room is 4 + 12 + 100 = 116.
    const qreal room = document()->documentMargin() + (cardShown_ ? kCardGap + cardLayout_.height : 0);
    // Setting the format lays the whole text out again, so an unchanged room stops here; resizing
    // would otherwise pay for it every time.
    if (format.bottomMargin() == room)
        return;
    format.setBottomMargin(room);
    root->setFrameFormat(format);
    // A new frame margin alone does not lay the text out again.
    document()->markContentsDirty(0, document()->characterCount());
}

// Works back from the end of the content. Text ending at 500 with a margin of 4 and a card of 100
// makes the content 616 high, so the card starts at 616 - 4 - 100 = 512, the gap of 12 below the
// text. A fractional height is rounded up.
int AiTranscriptView::CardTop() const {
    const int contentHeight = static_cast<int>(std::ceil(document()->documentLayout()->documentSize().height()));
    return contentHeight - static_cast<int>(document()->documentMargin()) - cardLayout_.height;
}

int AiTranscriptView::HitTestCardButtons(int x, int y) const {
    if (!cardShown_)
        return -1;
    // Buttons are placed from kCardWelcomeLeft for every kind of card. PaintCard uses the same
    // origin, and the two must change together or clicks would miss the drawn buttons.
    const QPoint origin(kCardWelcomeLeft, CardTop() + kCardInset);
    for (size_t i = 0; i < cardLayout_.buttons.size() && i < card_.buttons.size(); ++i) {
        // The slack widens the target beyond the drawn box: columns 100 to 179 are hit from 98 to
        // 181. Where two widened boxes overlap, the lower index wins.
        const QRect box = cardLayout_.buttons[i].translated(origin).adjusted(-kButtonHitSlack, -kButtonHitSlack,
                                                                             kButtonHitSlack, kButtonHitSlack);
        if (box.contains(x, y))
            return static_cast<int>(i);
    }
    return -1;
}

// Adds the scroll offsets to get content coordinates: y 40 in a view scrolled by 300 is 340.
int AiTranscriptView::ButtonAt(const QPoint& viewportPoint) const {
    return HitTestCardButtons(viewportPoint.x() + horizontalScrollBar()->value(),
                              viewportPoint.y() + verticalScrollBar()->value());
}

void AiTranscriptView::SetHoveredButton(int index) {
    if (index == hoveredButton_)
        return;
    // The cursor changes just on entering or leaving the buttons; going straight from one to the
    // other keeps the hand.
    if (hoveredButton_ < 0)
        viewport()->setCursor(Qt::PointingHandCursor);
    else if (index < 0)
        viewport()->setCursor(Qt::IBeamCursor);
    hoveredButton_ = index;
    viewport()->update();
}

void AiTranscriptView::mousePressEvent(QMouseEvent* event) {
    // A left press on a button is kept from the browser, so it starts no text selection. Other
    // presses leave -1 here and go through.
    pressedButton_ = event->button() == Qt::LeftButton ? ButtonAt(event->position().toPoint()) : -1;
    if (pressedButton_ < 0)
        QTextBrowser::mousePressEvent(event);
}

void AiTranscriptView::mouseMoveEvent(QMouseEvent* event) {
    const int button = ButtonAt(event->position().toPoint());
    SetHoveredButton(button);
    // Moves stay away from the browser while a card button is held, even outside it, because the
    // browser never saw the press.
    if (button < 0 && pressedButton_ < 0)
        QTextBrowser::mouseMoveEvent(event);
}

void AiTranscriptView::mouseReleaseEvent(QMouseEvent* event) {
    const int pressed = pressedButton_;
    // Cleared before the signal goes out, since a listener may set a new card from within it.
    pressedButton_ = -1;
    if (pressed < 0) {
        QTextBrowser::mouseReleaseEvent(event);
        return;
    }
    // The action fires when press and release fall on the same button; dragging off before letting
    // go cancels it.
    if (event->button() == Qt::LeftButton && ButtonAt(event->position().toPoint()) == pressed &&
        static_cast<size_t>(pressed) < card_.buttons.size())
        emit CardActionChosen(card_.buttons[static_cast<size_t>(pressed)].action);
}

bool AiTranscriptView::viewportEvent(QEvent* event) {
    // No move event follows once the pointer is outside, so without this the last button would
    // stay highlighted.
    if (event->type() == QEvent::Leave)
        SetHoveredButton(-1);
    return QTextBrowser::viewportEvent(event);
}

void AiTranscriptView::resizeEvent(QResizeEvent* event) {
    // The browser goes first, so the text is reflowed for the new width before the card is
    // measured and its room set.
    QTextBrowser::resizeEvent(event);
    LayoutCard();
    ReserveCardRoom();
}

void AiTranscriptView::paintEvent(QPaintEvent* event) {
    QTextBrowser::paintEvent(event);
    if (!cardShown_ || cardLayout_.height <= 0)
        return;
    // A scroll area's content is painted on its viewport, not on the widget itself. The text is
    // already there, and the card goes on top.
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    PaintCard(painter, CardTop(), viewport()->width());
}

void AiTranscriptView::PaintCard(QPainter& painter, int cardTop, int width) const {
    // From content to viewport coordinates: a card at 512 in a view scrolled by 300 is drawn at
    // 212. A card wholly outside the view is skipped.
    const int top = cardTop - verticalScrollBar()->value();
    const int bottom = top + cardLayout_.height;
    if (bottom < 0 || top > viewport()->height())
        return;
    const AiPanelStyle& style = AiPanelStyle::Get();
    const CardFonts fonts = CardFontsOfStyle();
    const bool welcome = card_.kind == kCardWelcome;
    const QPoint origin(welcome ? kCardWelcomeLeft : kCardTextLeft, top + kCardInset);

    // Both corner points are inclusive: at width 400 the frame covers columns 12 to 389.
    DrawRoundBox(painter, QRect(QPoint(kCardFrameLeft, top), QPoint(width - kCardFrameRightInset, bottom + 1)), 10,
                 StyleColor(style.borderColor), StyleColor(style.surfaceColor));
    if (!welcome) {
        const QColor dot = card_.kind == kCardWarning ? kWarningDot : StyleColor(style.accentColor);
        DrawRoundBox(painter, QRect(kCardWelcomeLeft, origin.y() + 5, 9, 9), 4, dot, dot);
    }
    if (!cardLayout_.icon.isEmpty()) {
        const QRect icon = cardLayout_.icon.translated(origin);
        // Rounding the width down to an even number and using it as the corner gives a radius of
        // half the width, so the box becomes a disc: 56 gives 28.
        DrawRoundBox(painter, icon.adjusted(0, 0, 1, 1), icon.width() / 2 * 2, StyleColor(style.accentTintColor),
                     StyleColor(style.accentTintColor));
        const QImage picture =
            AiIconCache::Instance().GetIcon(icon_resource::kViewTools, kWelcomeIconPage, kWelcomeIconSize);
        // The centre of an even-sized rectangle falls one pixel short, which the + 1 makes up. In
        // a box 56 wide the centre is 27, so the picture starts at 27 - 17 + 1 = 11 and leaves 11
        // on each side.
        painter.drawImage(icon.center().x() - kWelcomeIconSize / 2 + 1, icon.center().y() - kWelcomeIconSize / 2 + 1,
                          picture);
    }
    if (!cardLayout_.title.isEmpty()) {
        const QRect title = cardLayout_.title.translated(origin);
        painter.setPen(StyleColor(style.textColor));
        if (welcome) {
            painter.setFont(fonts.title);
            painter.drawText(title, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextWordWrap, card_.title);
        } else {
            QFont bold = fonts.label;
            bold.setPixelSize(kCardTitlePixels);
            bold.setBold(true);
            // Set before the text is measured, because fontMetrics reports on the painter's
            // current font; with another font the title would be cut at the wrong place.
            painter.setFont(bold);
            painter.drawText(title, Qt::AlignLeft | Qt::AlignVCenter,
                             painter.fontMetrics().elidedText(card_.title, Qt::ElideRight, title.width()));
        }
    }
    // A welcome card's body is drawn as plain centred text; for the other kinds the body document
    // is drawn further down.
    if (welcome && !card_.body.isEmpty()) {
        painter.setFont(fonts.caption);
        painter.setPen(StyleColor(style.tertiaryTextColor));
        painter.drawText(cardLayout_.description.translated(origin), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                         card_.body);
    }
    if (!cardLayout_.badge.isEmpty()) {
        const QRect badge = cardLayout_.badge.translated(origin);
        const int l = badge.left();
        const int t = badge.top();
        DrawRoundBox(painter, badge.adjusted(0, 0, 1, 1), 8, StyleColor(style.dividerColor),
                     StyleColor(style.backgroundColor));
        // The inclusive corners make a tile 28 wide and 30 high inside the badge.
        DrawRoundBox(painter, QRect(QPoint(l + 8, t + 8), QPoint(l + 35, t + 37)), 4, StyleColor(style.dividerColor),
                     StyleColor(style.surfaceColor));
        painter.setFont(StyledFont(fonts.caption, 0, true));
        painter.setPen(StyleColor(style.secondaryTextColor));
        painter.drawText(QRect(l + 8, t + 8, 26, 28), Qt::AlignCenter, QStringLiteral("PDF"));
        const QRect name = cardLayout_.badgeTitle.translated(origin);
        // A column of 20 pixels or less has no room for readable text, so both the name and the
        // subtitle are left out.
        if (name.width() > 20) {
            painter.setFont(fonts.label);
            painter.setPen(StyleColor(style.textColor));
            painter.drawText(name, Qt::AlignLeft | Qt::AlignVCenter,
                             painter.fontMetrics().elidedText(card_.badgeTitle, Qt::ElideRight, name.width()));
            if (!card_.badgeSubtitle.isEmpty()) {
                painter.setFont(fonts.caption);
                painter.setPen(StyleColor(style.tertiaryTextColor));
                painter.drawText(cardLayout_.badgeSubtitle.translated(origin),
                                 Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, card_.badgeSubtitle);
            }
        }
    }
    if (!welcome && !cardLayout_.description.isEmpty()) {
        // A text document draws from its own (0, 0), so the painter is moved to the description.
        // Restoring it keeps that shift away from the buttons.
        painter.save();
        painter.translate(cardLayout_.description.translated(origin).topLeft());
        cardBody_.drawContents(&painter);
        painter.restore();
    }
    const QPoint buttonOrigin(kCardWelcomeLeft, origin.y());
    painter.setFont(fonts.label);
    for (size_t i = 0; i < cardLayout_.buttons.size() && i < card_.buttons.size(); ++i) {
        const CardButton& button = card_.buttons[i];
        // The drawn box has no hit slack, so a button can light up just before the pointer touches
        // its edge.
        const QRect box = cardLayout_.buttons[i].translated(buttonOrigin);
        const bool hovered = hoveredButton_ == static_cast<int>(i);
        // The primary button is filled with the accent and has no outline; hovering changes the
        // fill alone.
        if (button.primary)
            DrawRoundBox(painter, box.adjusted(0, 0, 1, 1), 7, StyleColor(style.accentColor),
                         StyleColor(hovered ? style.accentHoverColor : style.accentColor), false);
        else
            DrawRoundBox(painter, box.adjusted(0, 0, 1, 1), 7, StyleColor(style.borderColor),
                         StyleColor(hovered ? style.accentTintColor : style.surfaceColor));
        painter.setPen(button.primary ? QColor::fromRgba(0xFFFFFFFF) : StyleColor(style.textColor));
        painter.drawText(box, Qt::AlignCenter, button.label);
    }
}
