/*
 * Shows a small frameless box with the program's logo, name and version, painted by hand, while an
 * overlay covers the window it belongs to. The two labels are never seen: they carry the texts
 * through localization, and paintEvent draws what they hold. CloseBox gives the one rectangle that
 * painting, clicking and hovering share, so the three always agree.
 */
#include "dialogs/AboutDialog.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>

#include "base/values/AppVersion.h"
#include "dialogs/DialogLook.h"
#include "base/lang/Localize.h"
#include "ui/ThemeManager.h"
#include "ui/ThemeSlots.h"
#include "ui/icons/IconResources.h"
#include "ui/kit/DimOverlay.h"

namespace {

constexpr int kProductId = 1205;
constexpr int kVersionId = 1206;
constexpr int kWidth = 400;
constexpr int kHeight = 224;
constexpr int kBandHeight = 100;
// The program's logo, on a white plate in the middle of the accent band.
constexpr int kLogoPage = 0;
constexpr int kLogoSize = 48;
constexpr int kPlateSize = 64;
constexpr int kPlateCorner = 14;

}  // namespace

AboutDialog::AboutDialog(QWidget* mainWindow) : QDialog(mainWindow, Qt::Dialog | Qt::FramelessWindowHint) {
    if (mainWindow) {
        overlay_ = new DimOverlay(mainWindow->window());
        overlay_->CoverParent();
    }
    setFixedSize(kWidth, kHeight);
    // Without tracking, Qt sends moves only while a button is held, and the close box could not
    // react to hovering.
    setMouseTracking(true);
    product_ = new QLabel(QStringLiteral("Pelcaro"), this);
    version_ = new QLabel(QStringLiteral("Version:"), this);
    SetControlId(product_, kProductId);
    SetControlId(version_, kVersionId);
    LocalizeDialog(this, kDialogId);
    // Comes after LocalizeDialog so that the number is added to the text the label has by then;
    // done earlier, a replaced text would lose it.
    version_->setText(version_->text() + u' ' + GetAppVersionString(true));
    product_->hide();
    version_->hide();
    logo_ =
        ThemeManager::GetInstance()->RenderPdfResourcePage(icon_resource::kCaption, kLogoPage, kLogoSize, kLogoSize);
}

// The overlay was made for the main window, not for the dialog, so it is removed here to end with
// the dialog.
AboutDialog::~AboutDialog() { delete overlay_; }

QString AboutDialog::ProductText() const { return product_->text(); }

QString AboutDialog::VersionText() const { return version_->text(); }

// At the width of 400 the box spans x from 348 to 380, which leaves 20 pixels to the right edge.
QRect AboutDialog::CloseBox() const { return QRect(width() - 52, 12, 32, 32); }

bool AboutDialog::event(QEvent* event) {
    if (IsLoneAltPress(event))
        return true;
    return QDialog::event(event);
}

void AboutDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), ThemeColorOr(theme_slot::kWindowBackground, 0xF0F0F0));
    const QColor accent = ThemeColorOr(theme_slot::kAccent, 0x4A6CF7);
    painter.fillRect(QRect(0, 0, width(), kBandHeight), accent);
    // Centred in the band: x is (400 - 64) / 2 = 168 and y is (100 - 64) / 2 = 18.
    const QRect plate((width() - kPlateSize) / 2, (kBandHeight - kPlateSize) / 2, kPlateSize, kPlateSize);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath platePath;
    platePath.addRoundedRect(QRectF(plate), kPlateCorner, kPlateCorner);
    painter.fillPath(platePath, Qt::white);
    // QRect::center rounds down for an even size, here to (199, 49). Taking off 23 rather than 24
    // puts the logo at (176, 26), an even 8 pixels inside the plate.
    painter.drawImage(QRect(plate.center() - QPoint(kLogoSize / 2 - 1, kLogoSize / 2 - 1), QSize(kLogoSize, kLogoSize)),
                      logo_);
    PaintCloseBox(painter, CloseBox(), accent, closeBox_.Hot() ? Qt::white : QColor(0xF5, 0xE5, 0xE5), 8);

    QFont font = painter.font();
    font.setBold(true);
    font.setPointSizeF(19.5);
    painter.setFont(font);
    painter.setPen(ThemeColorOr(theme_slot::kDialogTitle, 0x242424));
    painter.drawText(QRect(6, 106, width() - 12, 37), Qt::AlignCenter, ProductText());
    font.setBold(false);
    font.setPointSizeF(10.5);
    painter.setFont(font);
    painter.setPen(ThemeColorOr(theme_slot::kSecondaryText, 0x595959));
    painter.drawText(QRect(6, 145, width() - 12, 20), Qt::AlignCenter, VersionText());
}

void AboutDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(rect()), 3, 3);
    // The mask cuts the window itself to the rounded shape, so it must be rebuilt from the new
    // size.
    setMask(QRegion(rounded.toFillPolygon().toPolygon()));
}

void AboutDialog::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && CloseBox().contains(event->position().toPoint())) {
        reject();
        return;
    }
    QDialog::mousePressEvent(event);
}

void AboutDialog::mouseMoveEvent(QMouseEvent* event) {
    if (closeBox_.Move(CloseBox(), event->position().toPoint()))
        update(CloseBox().adjusted(-1, -1, 1, 1));
}
