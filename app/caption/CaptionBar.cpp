/*
 * Draws the caption band, places its children and turns mouse and key input into window actions or
 * signals. A resize runs Relayout, which takes the logo's rectangle from the theme image, packs
 * the buttons from the right edge and gives the tab strip the space left between. Painting, focus
 * repaints and the mouse handlers all work from that stored logo rectangle, so a change of logo
 * size needs another Relayout. The buttons act through the connections made in the constructor.
 */
#include "caption/CaptionBar.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWindow>

#include "base/resources/StringTable.h"
#include "caption/CaptionTabBar.h"
#include "base/lang/LanguageLayer.h"
#include "ui/ThemeManager.h"
#include "ui/kit/FocusFrame.h"

namespace {

constexpr int kBackgroundSlot = 26;
constexpr int kDividerSlot = 212;
constexpr int kButtonHoverSlot = 23;
constexpr int kGlyphSlot = 347;
constexpr qreal kPlateCorner = 6;
constexpr int kLogoGapSlot = 8;
constexpr int kLogoIcon = 1;
constexpr int kLogoFallback = 24;
// How far the keyboard's focus frame stands out around the logo.
constexpr int kLogoFocusMargin = 3;
constexpr QRgb kCloseHover = 0xFFE81123;

// Looked up on each call, with the alpha kept, so a repaint picks up whatever colour the theme
// holds at that moment.
QColor Slot(int slot) { return QColor::fromRgba(ThemeManager::GetInstance()->Color(slot)); }

unsigned TooltipId(CaptionButton::Kind kind) {
    switch (kind) {
    case CaptionButton::Kind::MoreSettings: return strings::kMoreSettings;
    case CaptionButton::Kind::Minimize: return strings::kMinimize;
    case CaptionButton::Kind::Maximize: return strings::kMaximize;
    // Close leaves the switch for the final return, so the function yields a value on every path.
    case CaptionButton::Kind::Close: break;
    }
    return strings::kClose;
}

}  // namespace

CaptionButton::CaptionButton(Kind kind, QWidget* parent) : QAbstractButton(parent), kind_(kind) {
    setFocusPolicy(Qt::TabFocus);
    setToolTip(LoadLangString(TooltipId(kind)));
    // Read back from the tooltip, so the tooltip has to be set first.
    setAccessibleName(toolTip());
}

void CaptionButton::enterEvent(QEnterEvent* event) {
    hover_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void CaptionButton::leaveEvent(QEvent* event) {
    hover_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void CaptionButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset by one pixel: a 32-pixel button gets a 30-pixel plate centred on (16, 16). The glyphs
    // are offsets from that centre, so a stroke from -6 to 6 runs from x 10 to 22.
    const QRectF plate = QRectF(rect()).adjusted(1, 1, -1, -1);
    const bool closeHot = kind_ == Kind::Close && (hover_ || isDown());
    if (hover_ || isDown()) {
        QPainterPath path;
        path.addRoundedRect(plate, kPlateCorner, kPlateCorner);
        painter.fillPath(path, closeHot ? QColor::fromRgba(kCloseHover) : Slot(kButtonHoverSlot));
    }
    const QColor glyph = closeHot ? QColor(Qt::white) : Slot(kGlyphSlot);
    painter.setPen(QPen(glyph, 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    const QPointF c = plate.center();
    switch (kind_) {
    case Kind::MoreSettings:
        for (const double y : {-4.5, 0.0, 4.5})
            painter.drawLine(c + QPointF(-6, y), c + QPointF(6, y));
        break;
    case Kind::Minimize: painter.drawLine(c + QPointF(-6, 0), c + QPointF(6, 0)); break;
    case Kind::Maximize:
        // The window state is read at paint time. The maximised glyph is a 9 by 9 front square
        // plus an open line for the part of the rear square that shows behind it.
        if (window()->isMaximized()) {
            painter.drawRect(QRectF(c.x() - 6, c.y() - 3, 9, 9));
            painter.drawPolyline(QPolygonF(
                {c + QPointF(-3, -3), c + QPointF(-3, -6), c + QPointF(6, -6), c + QPointF(6, 3), c + QPointF(3, 3)}));
        } else {
            painter.drawRect(QRectF(c.x() - 6, c.y() - 6, 12, 12));
        }
        break;
    case Kind::Close:
        painter.drawLine(c + QPointF(-6, -6), c + QPointF(6, 6));
        painter.drawLine(c + QPointF(6, -6), c + QPointF(-6, 6));
        break;
    }
    if (hasFocus())
        focus_frame::Paint(painter, plate, kPlateCorner);
}

CaptionBar::CaptionBar(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setFocusPolicy(Qt::TabFocus);
    tabs_ = new CaptionTabBar(this);
    // The order must match the Kind enum, because Button() uses the enum value as the array index
    // and Relayout takes entry 0 as the leftmost button.
    const CaptionButton::Kind kinds[] = {CaptionButton::Kind::MoreSettings, CaptionButton::Kind::Minimize,
                                         CaptionButton::Kind::Maximize, CaptionButton::Kind::Close};
    for (int i = 0; i < 4; ++i)
        buttons_[i] = new CaptionButton(kinds[i], this);
    // Bound to pressed, not clicked, so the request goes out as the button goes down. geometry()
    // is in this widget's coordinates, hence the mapping through this widget.
    connect(Button(CaptionButton::Kind::MoreSettings), &QAbstractButton::pressed, this, [this] {
        const QRect button = Button(CaptionButton::Kind::MoreSettings)->geometry();
        emit MainMenuRequested(mapToGlobal(QPoint(button.center().x(), button.bottom() + 1)));
    });
    connect(Button(CaptionButton::Kind::Minimize), &QAbstractButton::clicked, this,
            [this] { window()->showMinimized(); });
    connect(Button(CaptionButton::Kind::Maximize), &QAbstractButton::clicked, this, &CaptionBar::ToggleMaximised);
    connect(Button(CaptionButton::Kind::Close), &QAbstractButton::clicked, this, [this] { window()->close(); });
    setFixedHeight(kHeight);
}

CaptionButton* CaptionBar::Button(CaptionButton::Kind kind) const { return buttons_[static_cast<int>(kind)]; }

QSize CaptionBar::sizeHint() const { return QSize(1000, kHeight); }

void CaptionBar::ToggleMaximised() {
    QWidget* top = window();
    if (top->isMaximized())
        top->showNormal();
    else
        top->showMaximized();
}

void CaptionBar::Relayout() {
    // Without a usable image a 24-pixel square at (16, 11) takes its place, so the logo area can
    // still be pressed and focused.
    const QImage* logo = ThemeManager::GetInstance()->GetCaptionIcon(kLogoIcon);
    const QSize logoSize =
        logo && !logo->isNull() ? logo->deviceIndependentSize().toSize() : QSize(kLogoFallback, kLogoFallback);
    logo_ = QRect(QPoint(kLogoLeft, (kHeight - logoSize.height()) / 2), logoSize);

    int x = width() - kRightMargin;
    // Runs from Close leftwards. At width 1000 the buttons land at x 948, 908, 868 and 828, all at
    // y 7, and the strip's right limit becomes 828 - 40 = 788.
    for (int i = 3; i >= 0; --i) {
        x -= CaptionButton::kSize;
        buttons_[i]->setGeometry(x, (kHeight - CaptionButton::kSize) / 2, CaptionButton::kSize, CaptionButton::kSize);
        x -= kButtonSpacing;
    }
    const int left = logo_.right() + 1 + ThemeManager::GetInstance()->Metric(kLogoGapSlot);
    const int right = buttons_[0]->x() - kStripButtonGap;
    // In a narrow window the right limit can fall left of the logo's edge; the clamp then gives
    // width 0 instead of a negative one.
    tabs_->setGeometry(left, 0, std::max(0, right - left), kHeight);
}

void CaptionBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Relayout();
}

void CaptionBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Slot(kBackgroundSlot));
    painter.setPen(QPen(Slot(kDividerSlot), 1));
    painter.drawLine(0, height() - 1, width(), height() - 1);
    const QImage* logo = ThemeManager::GetInstance()->GetCaptionIcon(kLogoIcon);
    if (logo && !logo->isNull())
        painter.drawImage(logo_.topLeft(), *logo);
    if (hasFocus())
        focus_frame::Paint(
            painter, QRectF(logo_).adjusted(-kLogoFocusMargin, -kLogoFocusMargin, kLogoFocusMargin, kLogoFocusMargin));
}

void CaptionBar::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space: emit HomeRequested(); return;
    default: QWidget::keyPressEvent(event);
    }
}

void CaptionBar::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // The focus frame lies outside the logo, so the repainted area has to grow by the same margin.
    update(logo_.adjusted(-kLogoFocusMargin, -kLogoFocusMargin, kLogoFocusMargin, kLogoFocusMargin));
}

void CaptionBar::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update(logo_.adjusted(-kLogoFocusMargin, -kLogoFocusMargin, kLogoFocusMargin, kLogoFocusMargin));
}

void CaptionBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    if (logo_.contains(event->position().toPoint())) {
        emit HomeRequested();
        return;
    }
    // windowHandle() is null until the top-level window has a native window, so it is checked
    // before the system move starts.
    if (window()->windowHandle() && !window()->isMaximized())
        window()->windowHandle()->startSystemMove();
}

// The base class is not called, since its default runs mousePressEvent: the second click on the
// logo would then ask for the home page again.
void CaptionBar::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && !logo_.contains(event->position().toPoint()))
        ToggleMaximised();
}
