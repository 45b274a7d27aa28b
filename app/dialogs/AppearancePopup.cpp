/*
 * Draws and runs the appearance popup as one widget whose choices are painted rectangles, not
 * child controls. The rectangles are in the coordinates of the full 400 by 640 page: painting
 * shifts by minus fit_->Offset() and mouse handling adds the offset back, so both agree when the
 * popup scrolls. Mouse presses and keys are turned into a Target number, and Choose alone acts on
 * it through ThemeManager. The popup stores no choice itself: each paint reads mode, preset and
 * custom flag from the theme's slots, and a theme change event asks for a repaint.
 */
#include "dialogs/AppearancePopup.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

#include <algorithm>
#include <cmath>

#include "dialogs/ColorPickerPopup.h"
#include "ui/ScreenFitScroller.h"
#include "ui/ThemeChangedEvent.h"
#include "ui/ThemeManager.h"

namespace {

constexpr int kMargin = 8;
// In page coordinates, 8 pixels right of the last swatch column, which ends at x = 376. OpenPicker
// turns it into a screen position.
constexpr QPoint kPickerAnchor(384, 376);

// Colors fills these fields by position, so their order here and in both of its lists must change
// together.
struct PopupColors {
    QColor background, border, cell, hot, text, icon, separator, control, trackOff, knobOff;
};

// Called at each paint rather than cached, so a repaint after a theme change shows the new
// colours. Only the dark list mixes the accent into the control outline; the light one is fixed.
PopupColors Colors() {
    ThemeManager* theme = ThemeManager::GetInstance();
    const uint32_t accent = theme->Color(24);
    if (theme->IsDarkMode())
        return {QColor(0x20, 0x21, 0x24), QColor(0x3C, 0x40, 0x43),
                QColor(0x2A, 0x2B, 0x2E), QColor(0x33, 0x35, 0x3A),
                QColor(0xE8, 0xEA, 0xED), QColor(0xB6, 0xBA, 0xC2),
                QColor(0x3C, 0x40, 0x43), QColor::fromRgba(ThemeManager::BlendColor(0xFF3C4043, accent, 0.35f)),
                QColor(0x3C, 0x40, 0x43), QColor(0xB6, 0xBA, 0xC2)};
    return {QColor(0xFE, 0xF7, 0xFF), QColor(0xE7, 0xDB, 0xEF), QColor(0xF2, 0xEC, 0xF4), QColor(0xEA, 0xE2, 0xEE),
            QColor(0x3C, 0x40, 0x43), QColor(0x49, 0x45, 0x4C), QColor(0xF0, 0xE8, 0xF2), QColor(0xD4, 0xBB, 0xFF),
            QColor(0xE7, 0xE0, 0xEB), QColor(0x6E, 0x6A, 0x73)};
}

QColor Accent() { return QColor::fromRgba(ThemeManager::GetInstance()->Color(24)); }

// Strokes run from (-5, 0) over (-1, 4) to (6, -4) around the given point, all scaled by b along
// with the pen width. The painter keeps this pen afterwards, so callers set their own before
// drawing on.
void DrawCheckMark(QPainter& painter, QPointF at, const QColor& color, double b) {
    painter.setPen(QPen(color, 2 * b, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawLine(at + QPointF(-5 * b, 0), at + QPointF(-b, 4 * b));
    painter.drawLine(at + QPointF(-b, 4 * b), at + QPointF(6 * b, -4 * b));
}

int CurrentMode() { return static_cast<int>(ThemeManager::GetInstance()->Slot(theme_slot::kMode)); }
int CurrentPreset() { return static_cast<int>(ThemeManager::GetInstance()->Slot(theme_slot::kPreset)); }

}  // namespace

AppearancePopup::AppearancePopup(QWidget* parent) : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint) {
    // The object goes away once closed, so a pointer kept to it must not outlive the close.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(kWidth, kHeight);
    // Without tracking, move events would come only while a button is down and nothing would light
    // up on hover.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // The mask reads width() and height(), so the fixed size has to be set first.
    SetOutlineMask();
    fit_ = new ScreenFitScroller(*this, 0);
}

void AppearancePopup::SetOutlineMask() {
    QPainterPath outline;
    outline.addRoundedRect(QRectF(0, 0, width() + 1, height() + 1), 8, 8);
    setMask(QRegion(outline.toFillPolygon().toPolygon()));
}

// 408 and 648 are the popup's size plus the margin. With a right edge of 1920, a cursor at x =
// 1000 gives left = 1008; at x = 1600 the popup would pass 1912, so left becomes 1920 - 408 = 1512
// and its right side ends 8 pixels inside. The final max favours the top left corner when the area
// is too small.
QPoint AppearancePopup::Place(QPoint cursor, const QRect& area) {
    // QRect::right() and bottom() name the last pixel inside, hence the added one.
    const int r = area.right() + 1;
    const int b = area.bottom() + 1;
    int left = cursor.x() + 408 > r - kMargin ? r - 408 : cursor.x() + kMargin;
    int top = cursor.y() + 648 > b - kMargin ? b - 648 : cursor.y() + kMargin;
    return QPoint(std::max(left, area.left() + kMargin), std::max(top, area.top() + kMargin));
}

// The visible part of the window must offer 416 by 656 pixels, the popup plus a margin on each
// side. A visible part of 1000 by 600 is too low, so the whole work area is used instead.
QRect AppearancePopup::PlacementArea(const QRect& workArea, const QRect& window) {
    const QRect inside = window.intersected(workArea);
    const int margin = 2 * kMargin;
    return inside.width() >= kWidth + margin && inside.height() >= kHeight + margin ? inside : workArea;
}

void AppearancePopup::OpenAt(QPoint cursor) {
    const QScreen* screen = QGuiApplication::screenAt(cursor);
    // screenAt gives null for a point on no screen. If there is no primary screen either, a 32768
    // pixel square stands in, so placement still has an area.
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect workArea = screen ? screen->availableGeometry() : QRect(0, 0, 1 << 15, 1 << 15);
    const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    const QRect area = owner ? PlacementArea(workArea, owner->frameGeometry()) : workArea;
    move(Place(cursor, area));
    // On a screen shorter than the popup, it shrinks to the screen and scrolls.
    fit_->Fit(area);
    // The constructor cut the mask for the full height. After shrinking, that mask would reach
    // past the bottom edge and leave the lower corners square.
    if (fit_->IsScrolling())
        SetOutlineMask();
    show();
    activateWindow();
    // Keys reach keyPressEvent only while the popup has the focus.
    setFocus();
}

// Four columns of 76 pixel cells with 16 pixel gaps, hence the step of 92. Swatch 6 is in column
// 2, row 1, at (208, 232).
QRect AppearancePopup::SwatchRect(int k) { return QRect(24 + 92 * (k % 4), 140 + 92 * (k / 4), 76, 76); }

// Both edges come from the same formula, so neighbours meet without a gap although 344 does not
// divide by 3: the edges are 28, 142, 257 and 372, giving widths of 114, 115 and 115.
QRect AppearancePopup::ModeSegment(int t) {
    const int left = 28 + t * 344 / 3;
    const int right = 28 + (t + 1) * 344 / 3;
    return QRect(left, 64, right - left, 44);
}

// Takes a point in page coordinates, with the scroll offset already added. The gaps between cells
// answer -1.
int AppearancePopup::HitTestSwatch(QPoint point) {
    for (int k = 0; k < kSwatchCount; ++k)
        if (SwatchRect(k).contains(point))
            return k;
    return -1;
}

// The custom flag wins over the preset slot. Otherwise the preset is looked up by value, since
// swatch order differs from preset numbers: preset 11 is swatch 3. A preset missing from the table
// gives -1 and no mark is drawn.
int AppearancePopup::SelectedSwatch() {
    if (ThemeManager::GetInstance()->Slot(theme_slot::kCustomOn))
        return kCustomSwatch;
    const int preset = CurrentPreset();
    for (int k = 0; k < kCustomSwatch; ++k)
        if (kSwatchPresets[k] == preset)
            return k;
    return -1;
}

// Must cover each value of Target, because the focus ring and the scrolling to it both rely on
// this. Other numbers give an empty rectangle.
QRect AppearancePopup::TargetRect(int target) const {
    if (target >= kLightMode && target <= kDeviceMode)
        return ModeSegment(target - kLightMode);
    if (target >= kFirstSwatchTarget && target < kFirstSwatchTarget + kSwatchCount)
        return SwatchRect(target - kFirstSwatchTarget);
    if (target == kFollowSwitch)
        return FollowSwitch();
    if (target == kRestoreDefaults)
        return RestoreButton();
    if (target == kCloseButton)
        return CloseButton();
    return {};
}

// Shared by mouse and keyboard. Numbers outside Target only cause a repaint.
void AppearancePopup::Choose(int target) {
    ThemeManager* theme = ThemeManager::GetInstance();
    if (target == kCloseButton) {
        close();
        return;
    }
    if (target == kRestoreDefaults) {
        ClosePicker();
        theme->ResetAppearance(true, true);
    } else if (target == kFollowSwitch) {
        // Switching off always lands in light mode; the mode in use before following is not
        // remembered. The preset is passed on unchanged.
        const int mode = CurrentMode() == ThemeManager::kFollowDesktopMode ? ThemeManager::kLightMode
                                                                           : ThemeManager::kFollowDesktopMode;
        theme->ApplyTheme(CurrentPreset(), mode, true, true);
    } else if (target >= kLightMode && target <= kDeviceMode) {
        // The segment's index is used directly as the theme's mode number, so the segments must
        // stay in the order of those modes.
        theme->ApplyTheme(CurrentPreset(), target - kLightMode, true, true);
    } else if (target >= kFirstSwatchTarget && target < kFirstSwatchTarget + kSwatchCount) {
        // picker_ holds a single picker, so an open one is closed before OpenPicker can put a new
        // one in its place.
        ClosePicker();
        const int swatch = target - kFirstSwatchTarget;
        if (swatch == kCustomSwatch)
            OpenPicker();
        else
            theme->SetThemePreset(kSwatchPresets[swatch], true, true);
    }
    update();
}

void AppearancePopup::OpenPicker() {
    picker_ = new ColorPickerPopup(this);
    // Subtracting the offset turns the page position into a widget position, which mapToGlobal
    // expects.
    picker_->OpenAt(mapToGlobal(kPickerAnchor - fit_->Offset()));
}

void AppearancePopup::ClosePicker() {
    // The QPointer turns null when the picker is destroyed, so a picker the user already closed
    // and deleted is skipped.
    if (picker_)
        picker_->close();
}

bool AppearancePopup::event(QEvent* event) {
    if (event->type() == ThemeChangedEventType())
        update();
    if (event->type() == QEvent::KeyPress) {
        // Tab moves the focus ring over the choices, not to another widget.
        auto* key = static_cast<QKeyEvent*>(event);
        // QWidget::event would use these keys for moving between widgets before keyPressEvent saw
        // them. Shift+Tab arrives as Key_Backtab.
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    return QWidget::event(event);
}

void AppearancePopup::paintEvent(QPaintEvent*) {
    const PopupColors colors = Colors();
    const QColor accent = Accent();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), colors.background);
    painter.setPen(QPen(colors.border, 1));
    painter.drawRoundedRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), 7, 7);
    // The background and border are drawn before this shift, so they stay at the popup's edges
    // while the content below scrolls.
    painter.translate(-fit_->Offset());

    QFont title = font();
    title.setPixelSize(16);
    title.setBold(true);
    painter.setFont(title);
    painter.setPen(colors.text);
    painter.drawText(QRect(24, 18, 300, 24), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Appearance"));

    if (closeHot_) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colors.hot);
        painter.drawEllipse(QRect(354, 14, 32, 32));
    }
    painter.setPen(QPen(colors.icon, 1.8, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(362, 22), QPointF(378, 38));
    painter.drawLine(QPointF(378, 22), QPointF(362, 38));

    // Mode control.
    painter.setPen(QPen(colors.control, 1));
    painter.setBrush(colors.background);
    painter.drawRoundedRect(QRectF(ModeControl()).adjusted(0.5, 0.5, -0.5, -0.5), 13, 13);
    const int mode = CurrentMode();
    // Indexed by mode number, in the same order as the segments.
    const char* labels[3] = {"Light", "Dark", "Device"};
    QFont label = font();
    label.setPixelSize(13);
    painter.setFont(label);
    for (int t = 0; t < 3; ++t) {
        const QRectF segment = ModeSegment(t);
        // Icon and label are placed from the segment's middle. In the first segment, centred on x
        // = 85, the icon sits at 61 and the text runs from 77 to the right edge at 142, shortened
        // with dots if it is wider.
        const QPointF icon(segment.center().x() - 24, segment.center().y());
        const bool current = t == mode;
        // The chosen segment shows a check mark in place of its icon.
        if (current) {
            painter.setPen(QPen(accent, 1));
            painter.setBrush(accent);
            painter.drawRoundedRect(segment, 11, 11);
            DrawCheckMark(painter, icon, Qt::white, 1);
        } else {
            painter.setPen(QPen(colors.icon, 1.4, Qt::SolidLine, Qt::RoundCap));
            painter.setBrush(Qt::NoBrush);
            if (t == 0) {
                painter.drawEllipse(icon, 3.2, 3.2);
                // Eight rays, 45 degrees apart, each from radius 5.5 to 7.5 around the sun's disc.
                for (int ray = 0; ray < 8; ++ray) {
                    const double a = ray * M_PI / 4;
                    painter.drawLine(icon + QPointF(5.5 * std::cos(a), 5.5 * std::sin(a)),
                                     icon + QPointF(7.5 * std::cos(a), 7.5 * std::sin(a)));
                }
            } else if (t == 1) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(colors.icon);
                painter.drawEllipse(QRectF(icon.x() - 5.5, icon.y() - 5.5, 11, 11));
                // A second disc, 3.5 pixels right and 2 up, covers part of the first and leaves a
                // crescent. It must have the colour the control was filled with, or it would show.
                painter.setBrush(colors.background);
                painter.drawEllipse(QRectF(icon.x() - 2, icon.y() - 7.5, 11, 11));
            } else {
                painter.drawRect(QRectF(icon.x() - 7, icon.y() - 6, 14, 9));
                painter.drawLine(QPointF(icon.x(), icon.y() + 3), QPointF(icon.x(), icon.y() + 6.5));
                painter.drawLine(QPointF(icon.x() - 4, icon.y() + 6.5), QPointF(icon.x() + 4, icon.y() + 6.5));
            }
        }
        painter.setPen(current ? QColor(Qt::white) : colors.icon);
        const QRectF text(segment.center().x() - 8, segment.top(), segment.width() / 2 + 8, segment.height());
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         painter.fontMetrics().elidedText(QString::fromLatin1(labels[t]), Qt::ElideRight,
                                                          static_cast<int>(text.width())));
    }

    // Swatches.
    const int selected = SelectedSwatch();
    for (int k = 0; k < kSwatchCount; ++k) {
        const QRectF cell = SwatchRect(k);
        painter.setPen(QPen(colors.background, 1));
        painter.setBrush(k == hotSwatch_ ? colors.hot : colors.cell);
        painter.drawRoundedRect(cell.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
        const QRectF disc(cell.center().x() - 30, cell.center().y() - 30, 60, 60);
        painter.setPen(Qt::NoPen);
        if (k < kCustomSwatch) {
            const int preset = kSwatchPresets[k];
            painter.setBrush(QColor::fromRgba(ThemeManager::GetPresetTintColor(preset)));
            // Pie angles count in sixteenths of a degree, counterclockwise from three o'clock: the
            // tint fills the upper half, the accent the lower left quarter and the tone the lower
            // right.
            painter.drawPie(disc, 0, 180 * 16);
            painter.setBrush(QColor::fromRgba(ThemeManager::GetPresetAccentColor(preset)));
            painter.drawPie(disc, 180 * 16, 90 * 16);
            painter.setBrush(QColor::fromRgba(ThemeManager::GetPresetToneColor(preset)));
            painter.drawPie(disc, 270 * 16, 90 * 16);
        } else {
            // The custom swatch looks the same whatever accent is set: a fixed blue disc with a
            // pencil.
            painter.setBrush(QColor(0xA4, 0xC9, 0xFF));
            painter.drawEllipse(disc);
            const QPointF c = disc.center();
            const QColor pencil(0x20, 0x21, 0x24);
            painter.setPen(QPen(pencil, 4.2, Qt::SolidLine, Qt::RoundCap));
            painter.drawLine(c + QPointF(-9, 9), c + QPointF(9, -9));
            painter.setPen(Qt::NoPen);
            painter.setBrush(pencil);
            painter.drawPolygon(QPolygonF({c + QPointF(-13, 13), c + QPointF(-9, 9), c + QPointF(-12.5, 7.5)}));
        }
        if (k == selected) {
            // The mark sits in the cell's top right corner; for swatch 0 it spans x = 73 to 97 in
            // a cell ending at 100.
            const QRectF marker(cell.right() + 1 - 28, cell.top() + 2, 24, 24);
            painter.setPen(Qt::NoPen);
            painter.setBrush(k == kCustomSwatch
                                 ? QColor(0x6A, 0x52, 0x94)
                                 : QColor::fromRgba(ThemeManager::GetPresetAccentColor(kSwatchPresets[k])));
            painter.drawEllipse(marker);
            DrawCheckMark(painter, marker.center(), Qt::white, 0.9);
        }
    }

    painter.setPen(QPen(colors.separator, 1));
    painter.drawLine(24, 504, 376, 504);
    QFont follow = font();
    follow.setPixelSize(14);
    painter.setFont(follow);
    painter.setPen(colors.text);
    painter.drawText(QRect(24, 517, 300, 22), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Follow device color scheme"));
    // The switch has no state of its own; it is on exactly when the mode is the follow mode.
    const bool following = mode == ThemeManager::kFollowDesktopMode;
    painter.setPen(QPen(following ? accent : colors.trackOff, 1));
    painter.setBrush(following ? accent : colors.trackOff);
    painter.drawRoundedRect(QRectF(FollowSwitch()), 11, 11);
    painter.setPen(Qt::NoPen);
    painter.setBrush(following ? QColor(Qt::white) : colors.knobOff);
    // Both places leave 4 pixels to the track's end: 340 from the left edge at 336, or 358 + 14 =
    // 372 before the right edge at 376.
    painter.drawEllipse(QRectF(following ? 358 : 340, 520, 14, 14));

    painter.setPen(QPen(restoreHot_ ? accent : colors.control, 1));
    painter.setBrush(restoreHot_ ? colors.hot : colors.background);
    painter.drawRoundedRect(QRectF(RestoreButton()).adjusted(0.5, 0.5, -0.5, -0.5), 17, 17);
    label.setPixelSize(13);
    painter.setFont(label);
    painter.setPen(colors.text);
    painter.drawText(RestoreButton(), Qt::AlignCenter, QStringLiteral("Restore defaults"));

    // Drawn last so nothing covers it. focus_ stays -1 until a key moves it, so someone using only
    // the mouse sees no ring.
    if (focus_ >= 0) {
        painter.setPen(QPen(accent, 2, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(TargetRect(focus_)).adjusted(-2, -2, 2, 2), 8, 8);
    }
}

void AppearancePopup::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint() + fit_->Offset();
    const int hot = HitTestSwatch(at);
    const bool restore = RestoreButton().contains(at);
    const bool close = CloseButton().contains(at);
    // Moves come in quick succession; a repaint is asked for only when the highlighted item
    // changes.
    if (hot != hotSwatch_ || restore != restoreHot_ || close != closeHot_) {
        hotSwatch_ = hot;
        restoreHot_ = restore;
        closeHot_ = close;
        update();
    }
}

// No move event follows once the cursor is outside, so the highlight has to be cleared here.
void AppearancePopup::leaveEvent(QEvent* event) {
    if (hotSwatch_ != -1 || restoreHot_ || closeHot_) {
        hotSwatch_ = -1;
        restoreHot_ = closeHot_ = false;
        update();
    }
    QWidget::leaveEvent(event);
}

void AppearancePopup::mousePressEvent(QMouseEvent* event) {
    // An open Qt popup also receives presses made outside it. This test uses widget coordinates,
    // before the offset is added, and any button closes; inside, only the left one acts.
    if (!rect().contains(event->position().toPoint())) {
        close();
        return;
    }
    const QPoint at = event->position().toPoint() + fit_->Offset();
    if (event->button() != Qt::LeftButton)
        return;
    if (CloseButton().contains(at))
        return Choose(kCloseButton);
    if (RestoreButton().contains(at))
        return Choose(kRestoreDefaults);
    if (FollowSwitch().contains(at))
        return Choose(kFollowSwitch);
    // The control extends 4 pixels past the segments on both sides, so the clamp gives those
    // strips to the end segments: x = 200 gives 172 * 3 / 344 = 1, while x = 375 gives 3, cut to
    // 2.
    if (ModeControl().contains(at))
        return Choose(kLightMode + std::clamp((at.x() - 24 - 4) * 3 / 344, 0, 2));
    const int swatch = HitTestSwatch(at);
    if (swatch >= 0)
        Choose(kFirstSwatchTarget + swatch);
}

void AppearancePopup::keyPressEvent(QKeyEvent* event) {
    auto moveFocus = [this](int step) {
        // With no focus yet, a forward step starts at the first target and a backward one at the
        // last. Adding kTargetCount keeps the remainder from going negative: from 0 back by 1 is
        // (0 - 1 + 22) % 22 = 21.
        focus_ = focus_ < 0 ? (step > 0 ? 0 : kTargetCount - 1) : (focus_ + step + kTargetCount) % kTargetCount;
        fit_->EnsureVisible(TargetRect(focus_));
        update();
    };
    const bool inSwatches = focus_ >= kFirstSwatchTarget && focus_ < kFirstSwatchTarget + kSwatchCount;
    switch (event->key()) {
    case Qt::Key_Escape: close(); return;
    case Qt::Key_Tab:
    case Qt::Key_Right: return moveFocus(1);
    case Qt::Key_Backtab:
    case Qt::Key_Left: return moveFocus(-1);
    // Down moves one swatch row, 5 to 9, but on the last row it moves to the next target, 16 to
    // 17. Up mirrors this, stepping back by one from the first row.
    case Qt::Key_Down: return moveFocus(inSwatches && focus_ + 4 < kFirstSwatchTarget + kSwatchCount ? 4 : 1);
    case Qt::Key_Up: return moveFocus(inSwatches && focus_ - 4 >= kFirstSwatchTarget ? -4 : -1);
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // With no ring shown the key is used up without any effect.
        if (focus_ >= 0)
            Choose(focus_);
        return;
    default: QWidget::keyPressEvent(event);
    }
}

AppearancePopup* ShowAppearancePopup(QWidget* parent, QPoint cursor) {
    auto* popup = new AppearancePopup(parent);
    popup->OpenAt(cursor);
    return popup;
}
