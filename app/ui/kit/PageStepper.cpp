/*
 * Draws the rounded plate with its page number and four child buttons, and keeps a 0-based current
 * page that stays between 0 and the last page. A click runs a step method, which moves
 * currentPage_, sets the button states to match and then goes through FinishStep to refresh the
 * text and emit Stepped. SetPageCount and SetCurrentPage change the same state silently. The
 * buttons ask the stepper for the plate colour at each paint, so they blend in with whatever
 * background is set.
 */
#include "ui/kit/PageStepper.h"

#include <QAbstractButton>
#include <QPainter>

#include <algorithm>
#include <functional>

#include "ui/DrawingPrimitives.h"
#include "ui/ThemeManager.h"

namespace {

constexpr int kLineSlot = 66;
constexpr int kHoverSlot = 128;
constexpr int kPressedSlot = 33;
constexpr int kFieldTextSlot = 110;
constexpr float kPlateCorner = 12.0f;
constexpr float kButtonCorner = 4.0f;
constexpr int kFieldFontPixels = 14;
constexpr double kDisabledOpacity = 0.35;

constexpr int kButtonSize = 24;
constexpr int kRowTop = 4;
// Left edges in the 249-pixel row: the buttons cover 12-35, 42-65, 182-205 and 213-236, with the
// page field at 74-175 between the two pairs. That leaves 12 pixels clear at both ends, so a
// change to one number means checking the others and kWidth.
constexpr std::array<int, 4> kButtonLeft = {12, 42, 182, 213};
constexpr QRect kFieldRect(74, 4, 102, 24);

// A flat button showing one icon of the stepper's set on the stepper's colour, lit while
// the pointer is over it or it is pressed, with an accent ring while it has the focus.
class PageStepButton : public QAbstractButton {
public:
    // The icon is borrowed and may be null. The plate colour comes as a function rather than a
    // value, because the stepper's background can change after the buttons are made.
    PageStepButton(QWidget* parent, const QImage* icon, PageStepper::Button kind, std::function<uint32_t()> plate)
        : QAbstractButton(parent), icon_(icon), kind_(kind), plate_(std::move(plate)) {
        setFocusPolicy(Qt::StrongFocus);
    }

    bool IsHot() const { return hot_; }

protected:
    void paintEvent(QPaintEvent*) override {
        const ThemeManager* theme = ThemeManager::GetInstance();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Pressed wins over hovered; a disabled button keeps the plate colour even under the
        // pointer.
        uint32_t fill = plate_();
        if (isEnabled() && isDown())
            fill = theme->Color(kPressedSlot);
        else if (isEnabled() && hot_)
            fill = theme->Color(kHoverSlot);
        // The square fill comes first so that the corners outside the rounded shape show the plate
        // colour.
        FillSolidRect(painter, rect(), plate_(), false);
        DrawRoundRect(painter, rect(), kButtonCorner, 1.0f, fill, true, fill);
        if (hasFocus())
            DrawRoundRect(painter, rect().adjusted(0, 0, -1, -1), kButtonCorner, 1.0f,
                          theme->Color(theme_slot::kAccent), false, 0);
        // Set only now, so that a disabled button fades its icon or glyph but not its background.
        painter.setOpacity(isEnabled() ? 1.0 : kDisabledOpacity);
        if (icon_ && !icon_->isNull()) {
            // Fits the icon to the button without distortion and centres it: a 48 x 32 icon on a
            // 24 x 24 button becomes 24 x 16, drawn at (0, 4).
            const QSize size = icon_->size().scaled(this->size(), Qt::KeepAspectRatio);
            painter.drawImage(QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size),
                              *icon_);
            return;
        }
        DrawGlyph(painter, theme->Color(theme_slot::kText));
    }

    void enterEvent(QEnterEvent*) override {
        hot_ = true;
        update();
    }
    void leaveEvent(QEvent*) override {
        hot_ = false;
        update();
    }

private:
    // Drawn when the theme has no icon for the button: a chevron, with a bar for the ends.
    void DrawGlyph(QPainter& painter, uint32_t color) const {
        // On a 24-pixel button the centre is (12, 12), so the next-page chevron runs (10, 7) to
        // (15, 12) to (10, 17), and the last-page bar stands at x = 17. The backward glyphs mirror
        // this about the centre.
        const int cx = width() / 2;
        const int cy = height() / 2;
        const bool forward = kind_ == PageStepper::kNext || kind_ == PageStepper::kLast;
        const int tip = forward ? cx + 3 : cx - 3;
        const int back = forward ? cx - 2 : cx + 2;
        DrawRoundCapLine(painter, color, 1.5f, back, cy - 5, tip, cy);
        DrawRoundCapLine(painter, color, 1.5f, tip, cy, back, cy + 5);
        if (kind_ == PageStepper::kFirst || kind_ == PageStepper::kLast) {
            const int bar = forward ? tip + 2 : tip - 2;
            DrawRoundCapLine(painter, color, 1.5f, bar, cy - 5, bar, cy + 5);
        }
    }

    const QImage* icon_;
    PageStepper::Button kind_;
    std::function<uint32_t()> plate_;
    bool hot_ = false;
};

}  // namespace

PageStepper::PageStepper(QWidget* parent) : QWidget(parent) {
    resize(kWidth, kHeight);
    const ThemeManager* theme = ThemeManager::GetInstance();
    // The buttons keep pointers into icons_, so the list is filled before they are made and must
    // not be reloaded or resized afterwards.
    theme->LoadPageStepperIconsInto(icons_);
    const auto plate = [this] {
        return background_.value_or(ThemeManager::GetInstance()->Color(theme_slot::kWindowBackground));
    };
    static constexpr std::array<const char*, 4> kNames = {"First page", "Previous page", "Next page", "Last page"};
    for (int which = kFirst; which <= kLast; ++which) {
        // The theme may supply fewer than four icons; a button without one gets null and draws its
        // glyph.
        const QImage* icon = which < static_cast<int>(icons_.size()) ? &icons_[which] : nullptr;
        auto* button = new PageStepButton(this, icon, static_cast<Button>(which), plate);
        button->setGeometry(kButtonLeft[which], kRowTop, kButtonSize, kButtonSize);
        button->setAccessibleName(tr(kNames[which]));
        buttons_[which] = button;
    }
    connect(buttons_[kFirst], &QAbstractButton::clicked, this, &PageStepper::First);
    connect(buttons_[kPrevious], &QAbstractButton::clicked, this, &PageStepper::Previous);
    connect(buttons_[kNext], &QAbstractButton::clicked, this, &PageStepper::Next);
    connect(buttons_[kLast], &QAbstractButton::clicked, this, &PageStepper::Last);

    // Must come after the loop, since it enables and disables the buttons through buttons_.
    SetPageCount(0);
}

void PageStepper::SetPageCount(int count) {
    pageCount_ = std::max(count, 0);
    // Keeps the page valid when the count shrinks: page index 9 with a new count of 4 becomes 3.
    // The inner max keeps the upper bound at 0 for an empty document, as std::clamp needs.
    currentPage_ = std::clamp(currentPage_, 0, std::max(pageCount_ - 1, 0));
    const bool back = pageCount_ > 0 && currentPage_ > 0;
    const bool forward = currentPage_ + 1 < pageCount_;
    SetButtonStates(back, back, forward, forward);
    ShowCurrentPage();
}

// The button states stay as the last step or SetPageCount left them; calling SetPageCount again
// with the same count works them out for the new page.
void PageStepper::SetCurrentPage(int index) {
    if (index < 0 || index >= pageCount_)
        return;
    currentPage_ = index;
    ShowCurrentPage();
}

void PageStepper::SetBackgroundColor(uint32_t argb) {
    background_ = argb;
    update();
}

// Like the other steps, this emits Stepped even when the page was already the current one.
void PageStepper::First() {
    currentPage_ = 0;
    SetButtonStates(false, false, pageCount_ > 1, pageCount_ > 1);
    FinishStep();
}

void PageStepper::Previous() {
    currentPage_ = std::max(currentPage_ - 1, 0);
    // More than one page is enough to enable the forward buttons here: after a step back, the
    // current page can't be the last of several.
    SetButtonStates(currentPage_ > 0, currentPage_ > 0, pageCount_ > 1, pageCount_ > 1);
    FinishStep();
}

void PageStepper::Next() {
    const int lastPage = std::max(pageCount_ - 1, 0);
    currentPage_ = std::min(currentPage_ + 1, lastPage);
    SetButtonStates(currentPage_ > 0, currentPage_ > 0, currentPage_ < lastPage, currentPage_ < lastPage);
    FinishStep();
}

void PageStepper::Last() {
    currentPage_ = std::max(pageCount_ - 1, 0);
    SetButtonStates(currentPage_ > 0, currentPage_ > 0, false, false);
    FinishStep();
}

// Runs last in a step, so that a slot on Stepped finds the page, its text and the button states
// already agreeing.
void PageStepper::FinishStep() {
    ShowCurrentPage();
    emit Stepped();
}

void PageStepper::SetButtonStates(bool first, bool previous, bool next, bool last) {
    buttons_[kFirst]->setEnabled(first);
    buttons_[kPrevious]->setEnabled(previous);
    buttons_[kNext]->setEnabled(next);
    buttons_[kLast]->setEnabled(last);
}

// Only the field is repainted, as nothing else in the stepper's own drawing depends on the page.
void PageStepper::ShowCurrentPage() {
    pageText_ = pageCount_ > 0 ? QString::number(currentPage_ + 1) : QString();
    update(kFieldRect);
}

void PageStepper::paintEvent(QPaintEvent*) {
    const ThemeManager* theme = ThemeManager::GetInstance();
    const uint32_t plate = background_.value_or(theme->Color(theme_slot::kWindowBackground));
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    FillSolidRect(painter, rect(), plate, false);
    // One pixel short on the right and bottom, so that the outline stays inside the widget.
    DrawRoundRect(painter, rect().adjusted(0, 0, -1, -1), kPlateCorner, 1.0f, theme->Color(kLineSlot), true, plate);
    QFont font(theme->FaceName());
    font.setPixelSize(kFieldFontPixels);
    painter.setFont(font);
    painter.setPen(QColor::fromRgba(theme->Color(kFieldTextSlot)));
    painter.drawText(kFieldRect, Qt::AlignCenter | Qt::TextSingleLine, pageText_);
}
