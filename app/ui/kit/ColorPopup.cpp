/*
 * Runs the colour grid as a modal popup and turns pointer and key input into one choice. Cell
 * numbers link the parts: color_grid supplies their rectangles, colours and neighbours, hover_
 * holds the highlighted one, and Choose turns a cell into the stored colour and flag. The owner
 * sets colour and flag before DoModal, which derives the first highlight from them, and reads them
 * back afterwards.
 */
#include "ui/kit/ColorPopup.h"

#include <QColorDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>

#include "base/resources/StringTable.h"
#include "base/lang/LanguageLayer.h"
#include "ui/kit/ColorPopupGrid.h"

namespace {

using namespace color_grid;

const QColor kHoverFill(0x9F, 0xAB, 0xF2);
const QColor kSwatchFrame(0xC4, 0xAB, 0x79);

QColor AskStandardDialog(const QColor& current, QWidget* parent) { return QColorDialog::getColor(current, parent); }

}  // namespace

ColorPopup::ColorPopup(QWidget* parent, const QRect& anchor, bool showTransparency)
    : QDialog(parent, Qt::Popup | Qt::FramelessWindowHint), anchor_(anchor), showTransparency_(showTransparency),
      chooseOther_(AskStandardDialog) {
    setFixedSize(kWidth, PopupHeight(showTransparency));
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    QFont popupFont(QStringLiteral("Tahoma"));
    popupFont.setPixelSize(12);
    setFont(popupFont);
}

// Tries directly below the anchor first, then corrects each screen edge in turn. Right and bottom
// come before left and top, so the later corrections win when the popup cannot fit both ways.
QPoint ColorPopup::PlaceUnder(const QRect& anchor, const QSize& size, const QRect& screen) {
    // QRect's bottom is inclusive: an anchor with top 200 and height 20 has bottom 219, so the
    // popup starts at 220.
    QRect placed(anchor.bottomLeft() + QPoint(0, 1), size);
    // Flips above the anchor, or to the screen's bottom edge when the anchor lies wholly below the
    // screen. With the screen ending at 999, an anchor at 900 to 919 and a popup 160 high, 920 to
    // 1079 becomes 740 to 899.
    if (placed.bottom() > screen.bottom())
        placed.moveBottom(screen.bottom() < anchor.top() ? screen.bottom() : anchor.top() - 1);
    // Moves beside the anchor on its left. Raising the popup by the anchor's height lines its top
    // up with the anchor's top if it was still placed below.
    if (placed.right() > screen.right()) {
        if (screen.right() < anchor.left())
            placed.moveRight(screen.right());
        else
            placed.moveTopLeft(QPoint(anchor.left() - size.width(), placed.top() - anchor.height()));
    }
    // Uses the lower of the anchor's underside and the screen's top edge.
    if (placed.top() < screen.top())
        placed.moveTop(std::max(anchor.bottom() + 1, screen.top()));
    if (placed.left() < screen.left()) {
        if (anchor.right() < screen.left())
            placed.moveLeft(screen.left());
        else
            placed.moveTopLeft(QPoint(anchor.right() + 1, placed.top() - anchor.height()));
    }
    return placed.topLeft();
}

int ColorPopup::DoModal() {
    hover_ = PreselectedCell(color_.rgb(), transparent_, showTransparency_);
    const QScreen* screen = QGuiApplication::screenAt(anchor_.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // A large area stands in when no screen is known, so that placement still works.
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1 << 15, 1 << 15);
    move(PlaceUnder(anchor_, size(), area));
    return exec();
}

void ColorPopup::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    setFocus();
}

void ColorPopup::SetHover(int cell) {
    // CellAt gives -1 between cells; ignoring it keeps the last highlight, so Enter still has a
    // cell to choose.
    if (cell < 0 || cell == hover_)
        return;
    const QRect old = CellRect(hover_, showTransparency_);
    hover_ = cell;
    // One repaint covers both the cell losing the highlight and the one gaining it.
    update(old.united(CellRect(cell, showTransparency_)));
}

// Every path ends the dialog. The members are written just before accepting, so a cancelled colour
// dialog leaves them as they were.
void ColorPopup::Choose(int cell) {
    if (cell == kOtherColorCell) {
        const QColor chosen = chooseOther_ ? chooseOther_(color_, this) : QColor();
        if (!chosen.isValid())
            return reject();
        color_ = chosen;
        transparent_ = false;
        return accept();
    }
    color_ = QColor::fromRgb(SwatchColor(cell));
    // Choosing transparency also sets the colour to white, which is what SwatchColor returns for
    // that cell.
    transparent_ = cell == kTransparencyCell;
    accept();
}

void ColorPopup::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(QColor(0xA0, 0xA0, 0xA0));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setFont(font());
    auto bar = [&](int cell, unsigned textId) {
        const QRect hit = CellRect(cell, showTransparency_);
        if (hover_ == cell)
            painter.fillRect(hit, kHoverFill);
        painter.setPen(Qt::black);
        painter.drawText(hit, Qt::AlignCenter | Qt::TextSingleLine, LoadLangString(textId));
    };
    if (showTransparency_) {
        bar(kTransparencyCell, strings::kTransparency);
        const QRect sample = SampleRect(kTransparencyCell, true);
        painter.fillRect(sample, Qt::white);
        painter.setPen(QPen(Qt::red, 3));
        painter.drawLine(sample.left() + 1, sample.bottom() - 1, sample.right() - 2, sample.top() + 2);
        painter.setPen(QPen(kSwatchFrame, 1));
        painter.drawRect(sample.adjusted(0, 0, -1, -1));
    }
    bar(kOtherColorCell, strings::kOtherColor);
    for (int cell = kFirstSwatch; cell <= kLastSwatch; ++cell) {
        // The highlight fills the whole cell and the smaller swatch is painted over it, so it
        // shows as a border.
        if (hover_ == cell)
            painter.fillRect(CellRect(cell, showTransparency_), kHoverFill);
        const QRect swatch = SwatchRect(cell, showTransparency_);
        painter.fillRect(swatch, QColor::fromRgb(SwatchColor(cell)));
        painter.setPen(QPen(kSwatchFrame, 1));
        painter.drawRect(swatch.adjusted(0, 0, -1, -1));
    }
    // The frame pen set for the last swatch is still active and draws this sample's frame too.
    const QRect sample = SampleRect(kOtherColorCell, showTransparency_);
    painter.fillRect(sample, color_);
    painter.drawRect(sample.adjusted(0, 0, -1, -1));
}

void ColorPopup::mouseMoveEvent(QMouseEvent* event) {
    SetHover(CellAt(event->position().toPoint(), showTransparency_));
}

void ColorPopup::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    // A popup window also receives presses outside itself, with coordinates beyond its rectangle.
    // The signal goes out before the reject, so directly connected slots run while the dialog is
    // still open.
    if (!rect().contains(at)) {
        if (event->button() == Qt::LeftButton)
            emit OutsideClicked(event->globalPosition().toPoint());
        return reject();
    }
    if (event->button() != Qt::LeftButton)
        return;
    const int cell = CellAt(at, showTransparency_);
    if (cell < 0)
        return;
    // Moves the highlight first, so the clicked cell is the marked one while the other colour
    // dialog is open.
    SetHover(cell);
    Choose(cell);
}

void ColorPopup::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape: return reject();
    case Qt::Key_Space:
    case Qt::Key_Return:
    // The keys act on the highlighted cell, whether the pointer, the arrows or the preselection
    // put it there.
    case Qt::Key_Enter: return Choose(hover_);
    case Qt::Key_Left: return SetHover(MoveCell(hover_, Arrow::Left, showTransparency_));
    case Qt::Key_Right: return SetHover(MoveCell(hover_, Arrow::Right, showTransparency_));
    case Qt::Key_Up: return SetHover(MoveCell(hover_, Arrow::Up, showTransparency_));
    case Qt::Key_Down: return SetHover(MoveCell(hover_, Arrow::Down, showTransparency_));
    default: QDialog::keyPressEvent(event);
    }
}
