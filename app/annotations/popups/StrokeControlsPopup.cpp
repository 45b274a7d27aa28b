/*
 * Builds two rows of linked controls, each a slider with a drop-down list, and keeps both controls
 * in step with one value of the popup's target. Values come in through ReadStrokeValues, which
 * fills the controls while the slider signals are blocked. They go out through the slider handlers
 * and OnListChoice, which show the new value first and then pass it to the target. A derived popup
 * chooses where the rows start, calls ReadStrokeValues when it loads its values and paints the
 * labels from its own paint event.
 */
#include "annotations/popups/StrokeControlsPopup.h"

#include <QAbstractItemView>

#include "annotations/AnnotTexts.h"
#include "annotations/popups/SwatchRow.h"
#include "base/lang/Localize.h"
#include "ui/ThemeChangedEvent.h"
#include "ui/ThemeManager.h"
#include "ui/kit/PropertyComboBox.h"
#include "ui/kit/Slider.h"

namespace {

// The sliders stand on the popup's face.
constexpr int kFaceSlot = 452;
constexpr int kThumbSlot = 24;
constexpr int kListItemHeight = 24;
constexpr int kVisibleListItems = 10;
// The opacity list stores the percent divided by this step as item data, so a choice is multiplied
// by it again: 70% is stored as 7.
constexpr int kOpacityStep = 10;

// Layout from the top of the controls, in popup pixels.
constexpr int kLeft = 16;
constexpr int kLabelWidth = 160;
constexpr int kLabelHeight = 18;
constexpr int kSliderLeft = 10;
constexpr int kSliderTop = 22;
constexpr int kSliderWidth = 170;
constexpr int kSliderHeight = 22;
constexpr int kListLeft = 192;
constexpr int kListTop = 16;
constexpr int kListWidth = 86;
constexpr int kListHeight = 30;
// The thickness row repeats the opacity row's offsets this much lower.
constexpr int kPairHeight = 54;

// No colour (-1) becomes opaque black; any other value is converted and gets a full alpha byte.
uint32_t Opaque(int color) {
    return color == -1 ? 0xFF000000u : 0xFF000000u | SwatchRow::ColorRefToRgb(static_cast<uint32_t>(color));
}

// Both lists report to OnListChoice, which tells them apart by the id set here.
PropertyComboBox* MakeList(QWidget* parent, int id, const QRect& box) {
    auto* list = new PropertyComboBox(parent);
    list->SetControlId(id);
    SetControlId(list, id);
    list->setGeometry(box);
    list->SetItemHeight(kListItemHeight);
    list->setMaxVisibleItems(kVisibleListItems);
    list->ApplyTheme();
    return list;
}

Slider* MakeSlider(QWidget* parent, int id, const QRect& box, int low, int high) {
    auto* slider = new Slider(parent);
    SetControlId(slider, id);
    slider->setOrientation(Qt::Horizontal);
    slider->setGeometry(box);
    slider->setRange(low, high);
    return slider;
}

}  // namespace

StrokeControlsPopup::StrokeControlsPopup(AnnotPopupTarget target, QWidget* owner, QSize size, int dialogId,
                                         int controlsTop)
    : AnnotPopupWindow(target, owner, size), opacityLabel_(kLeft, controlsTop, kLabelWidth, kLabelHeight),
      thicknessLabel_(kLeft, controlsTop + kPairHeight, kLabelWidth, kLabelHeight),
      opacityText_(annot_texts::DialogText(dialogId, kOpacityLabelId, "Opacity")),
      thicknessText_(annot_texts::DialogText(dialogId, kThicknessLabelId, "Thickness")) {
    const int thicknessTop = controlsTop + kPairHeight;
    opacitySlider_ = MakeSlider(this, kOpacitySliderId,
                                QRect(kSliderLeft, controlsTop + kSliderTop, kSliderWidth, kSliderHeight), 0, 100);
    opacitySlider_->SetGradient(true);
    thicknessSlider_ =
        MakeSlider(this, kThicknessSliderId, QRect(kSliderLeft, thicknessTop + kSliderTop, kSliderWidth, kSliderHeight),
                   kMinPopupThickness, kMaxPopupThickness);
    opacityList_ = MakeList(this, kOpacityListId, QRect(kListLeft, controlsTop + kListTop, kListWidth, kListHeight));
    // Row 0 holds 10% and row 9 holds 100%; ShowOpacity counts on this order to turn a percent
    // into a row.
    for (int percent = kOpacityStep; percent <= 100; percent += kOpacityStep)
        opacityList_->addItem(OpacityText(percent), percent / kOpacityStep);
    thicknessList_ =
        MakeList(this, kThicknessListId, QRect(kListLeft, thicknessTop + kListTop, kListWidth, kListHeight));
    // The rows rise by one point without gaps, which lets ReadStrokeValues find a row by
    // subtracting kMinPopupThickness.
    for (int points = kMinPopupThickness; points <= kMaxPopupThickness; ++points)
        thicknessList_->addItem(ThicknessText(points), points);
    opacityList_->HookList();
    thicknessList_->HookList();
    ApplyThemeColors();

    // Connected only after the ranges are set: setRange can move a slider's value, which would
    // otherwise reach the target as a change.
    connect(opacitySlider_, &QSlider::valueChanged, this, [this](int value) { OnOpacitySlider(value); });
    connect(opacitySlider_, &QSlider::sliderReleased, this,
            [this] { Target().ChangeOpacity(opacitySlider_->value(), this); });
    connect(thicknessSlider_, &QSlider::valueChanged, this, [this](int value) { OnThicknessSlider(value); });
    connect(thicknessSlider_, &QSlider::sliderReleased, this,
            [this] { Target().ChangeThickness(thicknessSlider_->value(), this); });
    connect(opacityList_, &PropertyComboBox::ChoiceMade, this, [this](int id) { OnListChoice(id); });
    connect(thicknessList_, &PropertyComboBox::ChoiceMade, this, [this](int id) { OnListChoice(id); });
}

QString StrokeControlsPopup::OpacityText(int percent) { return QStringLiteral("%1%").arg(percent); }

QString StrokeControlsPopup::ThicknessText(int points) { return QStringLiteral("%1pt").arg(points); }

// Runs at construction and on each theme change. The channel colour comes from channel_, not from
// the theme, so a theme change keeps the colour last set.
void StrokeControlsPopup::ApplyThemeColors() {
    const ThemeManager* theme = ThemeManager::GetInstance();
    for (Slider* slider : {opacitySlider_, thicknessSlider_}) {
        slider->SetBackgroundColor(theme->Color(kFaceSlot));
        slider->SetThumbRingColor(theme->Color(kThumbSlot));
        slider->SetChannelColor(channel_);
        slider->update();
    }
    opacityList_->ApplyTheme();
    thicknessList_->ApplyTheme();
}

void StrokeControlsPopup::SetChannelColor(int color) {
    channel_ = Opaque(color);
    for (Slider* slider : {opacitySlider_, thicknessSlider_}) {
        slider->SetChannelColor(channel_);
        slider->update();
    }
}

// The box text takes any percent, but a row is selected only where one exists: 70 selects row 70 /
// 10 - 1 = 6, while 0 or 37 changes the text alone.
void StrokeControlsPopup::ShowOpacity(int percent) {
    opacity_ = percent;
    opacityList_->SetBoxText(OpacityText(percent));
    if (percent % kOpacityStep == 0 && percent > 0)
        opacityList_->SelectIndex(percent / kOpacityStep - 1);
}

void StrokeControlsPopup::ShowThickness(int points) {
    thickness_ = points;
    thicknessList_->SetBoxText(ThicknessText(points));
}

void StrokeControlsPopup::ReadStrokeValues() {
    ShowOpacity(Target().OpacityPercent());
    const int points = Target().Thickness();
    ShowThickness(points);
    // A thickness outside the list's range has no row, so it appears only as the box text.
    if (points >= kMinPopupThickness && points <= kMaxPopupThickness)
        thicknessList_->SelectIndex(points - kMinPopupThickness);
    // Without the blockers setValue would run the slider handlers, and as no thumb is held down
    // they would write the values just read back to the target. Blocking also keeps the box text
    // and thickness_ at the true thickness when the slider clamps it to its range.
    const QSignalBlocker opacityQuiet(opacitySlider_);
    const QSignalBlocker thicknessQuiet(thicknessSlider_);
    opacitySlider_->setValue(opacity_);
    thicknessSlider_->setValue(thickness_);
}

void StrokeControlsPopup::OnOpacitySlider(int value) {
    ShowOpacity(value);
    // A drag is applied once, when the thumb is let go.
    if (!opacitySlider_->isSliderDown())
        Target().ChangeOpacity(value, this);
}

void StrokeControlsPopup::OnThicknessSlider(int value) {
    ShowThickness(value);
    // While the thumb is held only the box follows; the sliderReleased connection then passes on
    // the final value.
    if (!thicknessSlider_->isSliderDown())
        Target().ChangeThickness(value, this);
}

// An index below zero means that nothing is selected, so there is no item data to read and the
// choice is ignored.
void StrokeControlsPopup::OnListChoice(int controlId) {
    if (controlId == kOpacityListId && opacityList_->currentIndex() >= 0) {
        const int percent = opacityList_->currentData().toInt() * kOpacityStep;
        ShowOpacity(percent);
        // The slider must follow silently: its handler would otherwise call ChangeOpacity too,
        // making two changes out of one choice.
        const QSignalBlocker quiet(opacitySlider_);
        opacitySlider_->setValue(percent);
        Target().ChangeOpacity(percent, this);
    } else if (controlId == kThicknessListId && thicknessList_->currentIndex() >= 0) {
        const int points = thicknessList_->currentData().toInt();
        ShowThickness(points);
        const QSignalBlocker quiet(thicknessSlider_);
        thicknessSlider_->setValue(points);
        Target().ChangeThickness(points, this);
    }
}

void StrokeControlsPopup::PaintStrokeLabels(QPainter& painter) const {
    PaintLabel(painter, opacityLabel_, opacityText_);
    PaintLabel(painter, thicknessLabel_, thicknessText_);
}

// True while either drop-down is visible. HookedList is tested for null before its visibility is
// asked.
bool StrokeControlsPopup::KeepsOpen() const {
    for (const PropertyComboBox* list : {opacityList_, thicknessList_}) {
        if (list->HookedList() && list->HookedList()->isVisible())
            return true;
    }
    return false;
}

// The theme colours are renewed first, and the event still goes on to the base class.
bool StrokeControlsPopup::event(QEvent* event) {
    if (event->type() == ThemeChangedEventType())
        ApplyThemeColors();
    return AnnotPopupWindow::event(event);
}
