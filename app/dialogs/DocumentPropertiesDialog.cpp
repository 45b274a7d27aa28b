/*
 * A frameless dialog that paints its own tab switch and close box above two child pages, which are
 * filled once in the constructor. Clicks, Ctrl+Tab and the arrow keys all end in SelectTab, which
 * shows one page, hides the other and repaints. SwitchRect, CloseBox and PageArea are computed
 * from the current size and shared by painting and hit testing, so the two agree. The dialog ends
 * through reject, or through done with kChangeSecurity when the security page asks for a change.
 */
#include "dialogs/DocumentPropertiesDialog.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWindow>

#include "IPDF_Document.h"
#include "dialogs/DocumentInfoDialog.h"
#include "dialogs/DocumentSecurityDialog.h"
#include "dialogs/DocumentInfoValues.h"
#include "base/lang/Localize.h"
#include "ui/ScreenFitScroller.h"
#include "ui/ThemeColor.h"

namespace {

constexpr int kWidth = 520;
constexpr int kHeight = DocumentPropertiesDialog::kHeightAtFullSize;
constexpr int kSwitchTop = 24;
constexpr int kSwitchHeight = 40;
constexpr int kSwitchWidth = 300;
constexpr int kPageTop = 84;
constexpr int kCornerRadius = 8;
constexpr int kBackgroundSlot = 31;
constexpr int kSwitchBorderSlot = 463;
constexpr int kSwitchSelectedSlot = 464;
constexpr int kSwitchHotSlot = 465;
constexpr int kSwitchTextSlot = 462;
constexpr int kCloseHotSlot = 52;
constexpr int kCloseCrossSlot = 131;  // the cross of a close box, readable on the window in either mode

}  // namespace

DocumentPropertiesDialog::DocumentPropertiesDialog(IPDF_Document* document, const QString& path, int currentPage,
                                                   QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setWindowTitle(QStringLiteral("Properties"));
    setFixedSize(kWidth, kHeight);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    LocalizeDialog(this, kDialogId);

    // Without a document the path is dropped as well, so every value on the page is empty.
    info_ = new DocumentInfoDialog(ReadDocumentInfo(document, document ? path : QString(), currentPage), this);
    DocumentSecurityDialog::Security security;
    if (document) {
        security.permissions = document->GetPermissions();
        security.encrypted = document->IsEncrypted() != 0;
    }
    security_ = new DocumentSecurityDialog(document ? &security : nullptr, this);
    // The dialog does not change the security itself; it closes with this result and leaves the
    // rest to whoever reads it.
    connect(security_, &DocumentSecurityDialog::ChangeRequested, this, [this] { done(kChangeSecurity); });
    info_->setGeometry(PageArea());
    security_->setGeometry(PageArea());

    QPainterPath outline;
    outline.addRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
    // The mask cuts the corners off the window, since a frameless window has no rounded frame of
    // its own. It is tied to the size at this moment.
    setMask(QRegion(outline.toFillPolygon().toPolygon()));
    // Needs both pages to exist, because it sets the visibility of each.
    SelectTab(kDescriptionTab);
    fit_ = new ScreenFitScroller(*this, kPageTop);
}

void DocumentPropertiesDialog::showEvent(QShowEvent* event) {
    // Centred over the parent first, then fitted onto the screen.
    QDialog::showEvent(event);
    fit_->Fit();
    // The constructor's mask was made for the full-size window, so once the content has to scroll
    // the outline is built again from the current rectangle.
    if (fit_->IsScrolling()) {
        QPainterPath outline;
        outline.addRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
        setMask(QRegion(outline.toFillPolygon().toPolygon()));
    }
}

// At a width of 520 the switch covers x 110 to 409, which keeps it clear of the close box starting
// at 476.
QRect DocumentPropertiesDialog::SwitchRect() const {
    return QRect((width() - kSwitchWidth) / 2, kSwitchTop, kSwitchWidth, kSwitchHeight);
}

QRect DocumentPropertiesDialog::CloseBox() const { return QRect(width() - 44, 8, 24, 24); }

QRect DocumentPropertiesDialog::PageArea() const { return QRect(0, kPageTop, width(), height() - kPageTop - 8); }

void DocumentPropertiesDialog::SelectTab(int tab) {
    // Any value other than kSecurityTab selects the description, so selectedTab_ stays usable as
    // an array index.
    selectedTab_ = tab == kSecurityTab ? kSecurityTab : kDescriptionTab;
    info_->setVisible(selectedTab_ == kDescriptionTab);
    security_->setVisible(selectedTab_ == kSecurityTab);
    update();
}

// Returns -1 outside the switch. With the bar at 110 to 409 the integer centre is 259, so x = 258
// is still Description and 259 is Security.
int DocumentPropertiesDialog::TabAt(QPoint at) const {
    const QRect bar = SwitchRect();
    if (!bar.contains(at))
        return -1;
    return at.x() >= bar.center().x() ? kSecurityTab : kDescriptionTab;
}

bool DocumentPropertiesDialog::event(QEvent* event) {
    // Returning true marks the Alt press as handled, so QDialog does not get to see it.
    if (IsLoneAltPress(event))
        return true;
    return QDialog::event(event);
}

void DocumentPropertiesDialog::keyPressEvent(QKeyEvent* event) {
    // With Shift held, Qt reports Tab as Backtab. With two tabs both directions lead to the same
    // one, so the two keys are treated alike.
    const bool ctrlTab =
        event->modifiers() & Qt::ControlModifier && (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab);
    if (ctrlTab) {
        // Relies on the tabs being numbered 0 and 1, as do the arrays in paintEvent.
        SelectTab(1 - selectedTab_);
        return;
    }
    // The arrows switch tabs only while the dialog itself has the focus, which is when the dotted
    // ring is drawn; a focused child keeps them for its own use.
    if (hasFocus() && (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right)) {
        SelectTab(event->key() == Qt::Key_Left ? kDescriptionTab : kSecurityTab);
        return;
    }
    QDialog::keyPressEvent(event);
}

void DocumentPropertiesDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor background = ThemeColorOr(kBackgroundSlot, 0xF0F0F0);
    painter.fillRect(rect(), background);

    const QRectF bar = QRectF(SwitchRect()).adjusted(1, 1, -1, -1);
    QPainterPath whole;
    whole.addRoundedRect(bar, 6, 6);
    painter.fillPath(whole, background);
    const QRectF halves[2] = {QRectF(bar.left(), bar.top(), bar.width() / 2, bar.height()),
                              QRectF(bar.center().x(), bar.top(), bar.width() / 2, bar.height())};
    for (int tab = 0; tab < 2; ++tab) {
        // Only the selected half and the one under the pointer are filled. A half that is both
        // takes the selected colour.
        if (tab != selectedTab_ && tab != hotTab_)
            continue;
        QPainterPath half;
        half.addRoundedRect(halves[tab].adjusted(2, 2, -2, -2), 5, 5);
        painter.fillPath(half, ThemeColorOr(tab == selectedTab_ ? kSwitchSelectedSlot : kSwitchHotSlot, 0xDADADA));
    }
    painter.setPen(QPen(ThemeColorOr(kSwitchBorderSlot, 0xC8C8C8), 2));
    // The border is drawn after the fills so that they do not cover its inner edge.
    painter.drawPath(whole);
    QFont labelFont = font();
    labelFont.setPointSizeF(10);
    painter.setFont(labelFont);
    const QString labels[2] = {QStringLiteral("Description"), QStringLiteral("Security")};
    const QColor text = ThemeColorOr(kSwitchTextSlot, 0x242424);
    // The selected half's label keeps the theme's text colour where that reads on its fill,
    // and turns white where it does not.
    const QColor selectedText = theme_color::ToQColor(
        theme_color::ReadableOver(text.rgba(), 0xFFFFFFFFu, ThemeColorOr(kSwitchSelectedSlot, 0xDADADA).rgba()));
    for (int tab = 0; tab < 2; ++tab) {
        painter.setPen(tab == selectedTab_ ? selectedText : text);
        painter.drawText(halves[tab], Qt::AlignCenter, labels[tab]);
    }
    if (hasFocus()) {
        painter.setPen(QPen(ThemeColorOr(24, 0x7479FF), 1, Qt::DotLine));
        painter.drawRoundedRect(halves[selectedTab_].adjusted(4, 4, -4, -4), 4, 4);
    }

    const bool hot = closeBox_.Hot();
    PaintCloseBox(painter, CloseBox(), hot ? ThemeColorOr(kCloseHotSlot, 0xE81123) : background,
                  hot ? QColor(0xE1, 0xE1, 0xE1) : ThemeColorOr(kCloseCrossSlot, 0x585858), 8);
}

void DocumentPropertiesDialog::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QDialog::mousePressEvent(event);
    const QPoint at = event->position().toPoint();
    // The close box is tested first, so a press on it does not also start moving the window.
    if (closeBox_.Press(CloseBox(), at))
        return;
    const int tab = TabAt(at);
    if (tab >= 0) {
        if (tab != selectedTab_)
            SelectTab(tab);
        return;
    }
    // The strip above the pages serves as the title bar. The native window handle can be null, and
    // the system move needs one.
    if (at.y() < kPageTop && windowHandle())
        windowHandle()->startSystemMove();
}

void DocumentPropertiesDialog::mouseReleaseEvent(QMouseEvent* event) {
    // A press on the box that is dragged off before release does not close the dialog.
    if (event->button() == Qt::LeftButton && closeBox_.Release(CloseBox(), event->position().toPoint()))
        reject();
}

void DocumentPropertiesDialog::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    // The tracker and the tab are both updated before deciding, so a move from one hot area to
    // another costs a single repaint.
    bool changed = closeBox_.Move(CloseBox(), at);
    const int tab = TabAt(at);
    if (tab != hotTab_) {
        hotTab_ = tab;
        changed = true;
    }
    if (changed)
        update();
}

void DocumentPropertiesDialog::leaveEvent(QEvent* event) {
    // The pointer can leave the window without a last move outside the switch, so the hot tab is
    // cleared here; otherwise its highlight would remain.
    if (hotTab_ != -1) {
        hotTab_ = -1;
        update();
    }
    QDialog::leaveEvent(event);
}
