/*
 * Builds a small form of property controls for one annotation, places it near that annotation and
 * applies what the user chooses. The constructor reads the starting values and connects the
 * controls; a change then goes through a Choose method, which resolves the stored reference and
 * calls the shared setter. When the reference no longer resolves, the change is dropped. The
 * placement arithmetic stands apart in PlacePopupNear, which works on plain rectangles.
 */
#include "annotations/CVktEdt_AnnotPropertyPopup.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QSlider>
#include <QSpinBox>

#include <algorithm>
#include <cmath>

#include "IPDF_Annot.h"
#include "annotations/AnnotTexts.h"
#include "base/lang/Localize.h"
#include "ui/ThemeColor.h"
#include "ui/ThemeManager.h"
#include "ui/kit/CVktEdt_ColorButton.h"
#include "ui/kit/CVktEdt_ColorPopup.h"
#include "ui/kit/CVktEdt_Slider.h"
#include "view/PageViewItem.h"

namespace {

// The popup's controls and their labels.
constexpr int kLineColorLabelId = 1;
constexpr int kFillColorLabelId = 2;
constexpr int kWidthLabelId = 3;
constexpr int kOpacityLabelId = 4;

// The size of a colour swatch in the popup.
constexpr QSize kSwatchSize(28, 18);

// Distance of the popup from the anchor and from the edges of the bounds.
constexpr int kPlacementGap = 8;

// Engine colours are 0x00BBGGRR; the swatches show 0xFFRRGGBB.
uint32_t ToArgb(int color) {
    const auto c = static_cast<uint32_t>(color);
    return 0xFF000000u | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

int FromQColor(const QColor& color) { return color.red() | (color.green() << 8) | (color.blue() << 16); }

// Keeps a span inside low and high less the gap. With x 190, extent 50 and limits 0 to 200, the
// end 240 is past 192, so x becomes 142. The high side is applied last, so a span too long for the
// room sticks out at the low side.
int ClampInto(int x, int extent, int low, int high) {
    x = std::max(x, low + kPlacementGap);
    if (x + extent > high - kPlacementGap)
        x = high - kPlacementGap - extent;
    return x;
}

QLabel* Label(QWidget* parent, int id, const char* english) {
    auto* label = new QLabel(annot_texts::DialogText(CVktEdt_AnnotPropertyPopup::kWindowId, id, english), parent);
    SetControlId(label, id);
    return label;
}

}  // namespace

// The layout works on the visible part, the size less the margin on each side, and the margin is
// added back in the result. With margin 6, a width of 212 is laid out as 200.
IntRect PlacePopupNear(const IntRect& anchor, IntPoint point, int width, int height, const IntRect& bounds,
                       int margin) {
    const int a = std::max(margin, 0);
    const int w = width - 2 * a;
    const int h = height - 2 * a;
    // Nothing visible is left inside the margin, so the rectangle simply starts at the anchor's
    // top left corner.
    if (w <= 0 || h <= 0)
        return IntRect{anchor.left, anchor.top, anchor.left + width, anchor.top + height};
    const auto fits = [&](int y) { return y >= bounds.top + kPlacementGap && y + h <= bounds.bottom - kPlacementGap; };
    const auto sideY = [&](bool below) { return below ? anchor.bottom + kPlacementGap : anchor.top - h - kPlacementGap; };
    // For an anchor from 100 to 200 and a point at 170, the bottom is 30 away and the top 70, so
    // below is tried first, at 208. A tie goes above.
    const bool preferBelow = anchor.bottom - point.y < point.y - anchor.top;
    int x = 0;
    int y = 0;
    if (fits(sideY(preferBelow)) || fits(sideY(!preferBelow))) {
        y = fits(sideY(preferBelow)) ? sideY(preferBelow) : sideY(!preferBelow);
        // An anchor at least twice as wide as the popup could put its centre far from the pointer,
        // so the popup is centred on the point instead.
        const int centre = anchor.right - anchor.left < 2 * w ? (anchor.left + anchor.right) / 2 : point.x;
        x = ClampInto(centre - w / 2, w, bounds.left, bounds.right);
    } else {
        // Neither above nor below has room. The popup is centred vertically on the point and tried
        // right of the anchor, then left, and at last laid over the anchor around the point.
        y = ClampInto(point.y - h / 2, h, bounds.top, bounds.bottom);
        x = anchor.right + kPlacementGap;
        if (x + w > bounds.right - kPlacementGap) {
            x = anchor.left - w - kPlacementGap;
            if (x < bounds.left + kPlacementGap)
                x = ClampInto(point.x - w / 2, w, bounds.left, bounds.right);
        }
    }
    return IntRect{x - a, y - a, x - a + width, y - a + height};
}

// Which rows appear depends on the annotation's type, except opacity, which is added for all. A
// control that is left out keeps its null pointer. Each control gets its value before its change
// signal is connected, so filling in the form does not change the annotation.
CVktEdt_AnnotPropertyPopup::CVktEdt_AnnotPropertyPopup(iVktEdt_AppHost& host, PageViewItem* item,
                                                       IPDF_Annot* annotation, QWidget* view)
    : QWidget(view), host_(host), ref_(AnnotRef::Of(item, annotation)) {
    setAttribute(Qt::WA_DeleteOnClose);
    SetControlId(this, kWindowId);
    setFocusPolicy(Qt::StrongFocus);
    auto* form = new QFormLayout(this);
    form->setContentsMargins(kMargin + 6, kMargin + 6, kMargin + 6, kMargin + 6);
    const int type = annotation->GetType();
    if (AppliesTo(AnnotProperty::LineColor, type)) {
        lineColor_ = new CVktEdt_ColorButton(this);
        lineColor_->setFixedSize(kSwatchSize);
        lineColor_->SetColor(ToArgb(ReadProperty(annotation, AnnotProperty::LineColor)));
        form->addRow(Label(this, kLineColorLabelId, "Color:"), lineColor_);
        connect(lineColor_, &QAbstractButton::clicked, this,
                [this] { PickColor(AnnotProperty::LineColor, lineColor_); });
    }
    if (AppliesTo(AnnotProperty::FillColor, type)) {
        fillColor_ = new CVktEdt_ColorButton(this);
        fillColor_->setFixedSize(kSwatchSize);
        const int fill = ReadProperty(annotation, AnnotProperty::FillColor);
        // A negative fill is not a colour, so it is shown as a white swatch instead of being
        // converted.
        fillColor_->SetColor(fill < 0 ? 0xFFFFFFFFu : ToArgb(fill));
        form->addRow(Label(this, kFillColorLabelId, "Fill:"), fillColor_);
        connect(fillColor_, &QAbstractButton::clicked, this,
                [this] { PickColor(AnnotProperty::FillColor, fillColor_); });
    }
    if (AppliesTo(AnnotProperty::BorderWidth, type)) {
        width_ = new QSpinBox(this);
        // The range comes before the value, because a spin box clamps the value to the range it
        // has at that time.
        width_->setRange(0, kMaxAnnotBorderWidth);
        width_->setValue(annotation->GetBorderWidth());
        form->addRow(Label(this, kWidthLabelId, "Thickness:"), width_);
        connect(width_, &QSpinBox::valueChanged, this, [this](int value) { ChooseWidth(value); });
    }
    opacity_ = new CVktEdt_Slider(this);
    opacity_->SetBackgroundColor(palette().window().color().rgba());
    opacity_->setRange(0, 100);
    opacity_->setValue(static_cast<int>(std::lround(annotation->GetOpacity() * 100)));
    form->addRow(Label(this, kOpacityLabelId, "Opacity:"), opacity_);
    connect(opacity_, &QSlider::valueChanged, this, [this](int value) { ChooseOpacity(value); });
    // ShowNear reads width() and height() before the popup is shown, so the size has to be settled
    // here.
    adjustSize();
}

// The anchor and the bounds are in the parent view's own coordinates, which is also what move()
// expects of a child widget. If the annotation cannot be resolved, the popup is neither moved nor
// shown.
void CVktEdt_AnnotPropertyPopup::ShowNear(IntPoint point) {
    PageViewItem* item = nullptr;
    IPDF_Annot* annotation = ref_.Resolve(&item);
    QWidget* view = parentWidget();
    if (!annotation || !view)
        return;
    const PageRect r = annotation->GetRect();
    const IntRect anchor = item->PageToDeviceRect(FloatRect{r.left, r.bottom, r.right, r.top});
    const IntRect bounds{0, 0, view->width(), view->height()};
    const IntRect placed = PlacePopupNear(anchor, point, width(), height(), bounds, kMargin);
    move(placed.left, placed.top);
    show();
    raise();
    setFocus(Qt::PopupFocusReason);
}

void CVktEdt_AnnotPropertyPopup::ChooseColor(AnnotProperty property, int color) {
    PageViewItem* item = nullptr;
    if (IPDF_Annot* annotation = ref_.Resolve(&item))
        ChangeAnnotProperty(host_, item, annotation, property, color);
}

void CVktEdt_AnnotPropertyPopup::ChooseWidth(int width) {
    PageViewItem* item = nullptr;
    if (IPDF_Annot* annotation = ref_.Resolve(&item))
        ChangeAnnotProperty(host_, item, annotation, AnnotProperty::BorderWidth, width);
}

// The slider's 0 to 100 becomes a fraction, so 45 is passed on as 0.45.
void CVktEdt_AnnotPropertyPopup::ChooseOpacity(int percent) {
    PageViewItem* item = nullptr;
    if (IPDF_Annot* annotation = ref_.Resolve(&item))
        ChangeAnnotOpacity(item, annotation, static_cast<float>(percent) / 100.0f);
}

// Runs the colour popup modally, anchored to the button in screen coordinates. Cancelling leaves
// both swatch and annotation alone. On acceptance the swatch takes the colour with full alpha, and
// the annotation gets it repacked with red in the low byte.
void CVktEdt_AnnotPropertyPopup::PickColor(AnnotProperty property, CVktEdt_ColorButton* button) {
    const QRect anchor(button->mapToGlobal(QPoint(0, 0)), button->size());
    CVktEdt_ColorPopup popup(this, anchor, false);
    popup.SetColor(theme_color::ToQColor(button->GetColor()));
    if (popup.DoModal() != QDialog::Accepted)
        return;
    button->SetColor(popup.Color().rgba() | 0xFF000000u);
    ChooseColor(property, FromQColor(popup.Color()));
}

void CVktEdt_AnnotPropertyPopup::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // Since WA_DeleteOnClose is set, closing also deletes the popup, so a pointer kept
        // elsewhere must not be used after Esc.
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CVktEdt_AnnotPropertyPopup::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(theme_color::ToQColor(CVktEdt_ThemeManager::GetAccentColor()), 1));
    painter.setBrush(palette().window());
    // The half pixel centres the one-pixel pen on a pixel row: with margin 6 the outline runs at
    // 5.5 and covers pixel 5.
    painter.drawRoundedRect(QRectF(rect()).adjusted(kMargin - 0.5, kMargin - 0.5, -kMargin + 0.5, -kMargin + 0.5), 6, 6);
}
