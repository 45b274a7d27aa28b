/*
 * Keeps a list of owned rows and the index of the chosen one, and draws the choice in a themed
 * field. Keys change the choice directly, the popup list through OnPopupFinished; both end in
 * SetCurSel, which stores the index, shows the row's text and emits SelectionChanged. The popup
 * works on raw pointers to the rows, so ResetContent, DeleteItem and the destructor drop it before
 * they free rows.
 */
#include "ui/kit/ComboBox.h"

#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

#include "ui/DrawingPrimitives.h"
#include "ui/ThemeManager.h"
#include "ui/kit/PopupList.h"

namespace {

constexpr int kBorderNormalSlot = 68;
constexpr int kBorderHoverSlot = 69;
constexpr int kBorderDisabledSlot = 105;
constexpr int kFillNormalSlot = 70;
constexpr int kFillDisabledSlot = 71;
constexpr int kTextSlot = 72;
constexpr int kBusySlot = 51;
constexpr float kTextPoints = 9.0f;

ThemeManager& Theme() { return *ThemeManager::GetInstance(); }

}  // namespace

ComboBox::ComboBox(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    // Qt does not erase the widget before painting with this attribute, so paintEvent has to fill
    // the whole client rectangle first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_Hover);
    busyTimer_.setInterval(kBusyIntervalMs);
    connect(&busyTimer_, &QTimer::timeout, this, [this] {
        // The modulo keeps the progress within 0 to 100. After 100 comes 4, not 0, since 105 % 101
        // is 4.
        busyProgress_ = (busyProgress_ + 5) % 101;
        update();
    });
}

ComboBox::~ComboBox() {
    // The list borrows the rows: it goes first.
    popup_.reset();
}

bool ComboBox::CreateOverControl(int controlId, QWidget* placeholder, bool takeWindowBackground) {
    if (!placeholder || !placeholder->parentWidget())
        return false;
    setParent(placeholder->parentWidget());
    setGeometry(placeholder->geometry());
    placeholder->hide();
    // Copies the colour as it is now. While background_ is empty, paintEvent asks the theme again
    // at each paint.
    if (takeWindowBackground)
        background_ = Theme().Color(theme_slot::kWindowBackground);
    controlId_ = controlId;
    // setParent() leaves a widget hidden, so it has to be shown again here.
    show();
    return true;
}

// Each row is allocated on its own, so the returned pointer stays valid while the vector grows,
// until that row is deleted.
DropDownItem* ComboBox::AddString(const QString& text) {
    items_.push_back(std::make_unique<DropDownItem>(text));
    return items_.back().get();
}

void ComboBox::ResetContent() {
    popup_.reset();
    items_.clear();
}

// The comparison is by address; a pointer that matches no held row removes nothing, though an open
// popup is still closed.
void ComboBox::DeleteItem(DropDownItem* item) {
    popup_.reset();
    items_.erase(std::remove_if(items_.begin(), items_.end(), [item](const auto& held) { return held.get() == item; }),
                 items_.end());
}

int ComboBox::FindStringExact(const QString& text) const {
    for (int i = 0; i < Count(); ++i)
        if (items_[i]->text == text)
            return i;
    return -1;
}

DropDownItem* ComboBox::GetSelectedItem() const {
    return current_ >= 0 && current_ < Count() ? items_[current_].get() : nullptr;
}

QString ComboBox::GetItemText(int index) const {
    return index >= 0 && index < Count() ? items_[index]->text : QString();
}

void ComboBox::SetCurSel(int index) {
    // Compares the index only, not the row behind it. After ResetContent and a refill the old
    // index still counts as unchanged; passing -1 first makes the next call show the new text and
    // emit the signal.
    if (index == current_)
        return;
    if (index < 0 || index >= Count()) {
        // Reached by an invalid index other than -1, such as -5, when there is no choice to clear.
        if (current_ == -1)
            return;
        current_ = -1;
        SetDisplayText({});
        return;
    }
    current_ = index;
    SetDisplayText(items_[index]->text);
    // Emitted last, so a handler that reads GetCurSel or GetSelectedItem already sees the new
    // choice.
    emit SelectionChanged(controlId_);
}

void ComboBox::SelectItem(const DropDownItem* item) {
    for (int i = 0; i < Count(); ++i)
        if (items_[i].get() == item) {
            SetCurSel(i);
            return;
        }
}

void ComboBox::SetDisplayText(const QString& text) {
    // The text goes to one place only: with a buddy, text_ and so DisplayText keep their earlier
    // value. The QPointer turns null when the buddy is destroyed, after which texts appear in the
    // field again.
    if (buddy_) {
        buddy_->setProperty("text", text);
        buddy_->update();
        return;
    }
    text_ = text;
    update();
}

QString ComboBox::DisplayText() const { return text_; }

void ComboBox::SetActive(bool active) {
    if (active == active_)
        return;
    active_ = active;
    // Hover is dropped with activity, and enterEvent ignores an inactive field, so after
    // reactivation the highlight waits for the pointer to enter anew.
    if (!active_)
        hot_ = false;
    update();
}

void ComboBox::SetArrowImage(const QImage& image) {
    arrow_ = image;
    update();
}

void ComboBox::SetBackgroundColor(uint32_t argb) {
    background_ = argb;
    update();
}

void ComboBox::StartBusy() {
    if (busyTimer_.isActive())
        return;
    busyProgress_ = 0;
    busyTimer_.start();
    update();
}

void ComboBox::StopBusy() {
    if (!busyTimer_.isActive())
        return;
    busyTimer_.stop();
    update();
}

void ComboBox::paintEvent(QPaintEvent*) {
    ThemeManager& theme = Theme();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect client = rect();
    FillSolidRect(painter, client, background_.value_or(theme.Color(theme_slot::kWindowBackground)), false);

    const bool highlighted = active_ && (hot_ || hasFocus());
    const uint32_t border = theme.Color(!active_      ? kBorderDisabledSlot
                                        : highlighted ? kBorderHoverSlot
                                                      : kBorderNormalSlot);
    const uint32_t fill = theme.Color(active_ ? kFillNormalSlot : kFillDisabledSlot);
    DrawRoundRect(painter, client, 8.0f, 1.0f, border, true, fill);

    const int right = client.right() + 1;
    // The box is 18 pixels wide, with 4 left free beside it. In a field 200 wide it covers columns
    // 178 to 195, and an arrow 10 wide starts at 178 + (18 - 10) / 2 = 182.
    arrowBox_ = QRect(QPoint(right - 22, client.top()), QPoint(right - 5, client.bottom()));
    const QImage* arrow = arrow_.isNull() ? theme.GetDropDownArrowIcon() : &arrow_;
    if (arrow && !arrow->isNull()) {
        const QSizeF size = arrow->deviceIndependentSize();
        painter.drawImage(QPointF(right - 22 + (18 - size.width()) / 2, (client.height() - size.height()) / 2), *arrow);
    }

    TextBoxFormat format;
    format.ellipsis = true;
    format.singleLine = true;
    DrawTextInRect(painter, text_, QRectF(4, 0, arrowBox_.left() - 4, client.height()), format, theme.Color(kTextSlot),
                   theme.FaceName(), kTextPoints, kFontRegular);

    if (busyTimer_.isActive()) {
        const int left = 4;
        const int w = client.width() - 8;
        const int bar = std::max(10, w / 4);
        // The bar slides between margins of 4 pixels. For a width of 200, w is 192 and bar is 48,
        // so x runs from 4 at progress 0 through 76 at 50 to 148 at 100. A field too narrow for
        // any travel keeps the bar at the left.
        const int x = w <= bar ? left : left + (w - bar) * busyProgress_ / 100;
        FillSolidRect(painter, QRect(x, client.bottom() + 1 - 3, bar, 2), theme.Color(kBusySlot), false);
    }
}

void ComboBox::enterEvent(QEnterEvent*) {
    if (!active_ || hot_)
        return;
    hot_ = true;
    update();
}

void ComboBox::leaveEvent(QEvent*) {
    hot_ = false;
    update();
}

void ComboBox::focusInEvent(QFocusEvent*) { update(); }

void ComboBox::focusOutEvent(QFocusEvent*) { update(); }

void ComboBox::mousePressEvent(QMouseEvent* event) {
    if (active_ && event->button() == Qt::LeftButton) {
        setFocus(Qt::MouseFocusReason);
        OpenPopup();
    }
}

void ComboBox::OpenPopup() {
    // A popup still held blocks a second one, so repeated presses or keys have no effect until
    // OnPopupFinished has released the first.
    if (!active_ || buddy_ || popup_)
        return;
    popup_ = std::make_unique<PopupList>(this);
    popup_->ApplyThemeColors();
    for (int i = 0; i < Count(); ++i) {
        popup_->AddSharedItem(items_[i].get());
        // The state is written into the combo's own rows, which the popup shares. Both flags are
        // set afresh at each opening, so marks left from an earlier choice do not survive.
        items_[i]->checked = i == current_;
        items_[i]->highlighted = i == current_;
    }
    popup_->SetRequestedWidth(width() - 6);
    // The anchor lies two pixels inside the field's lower edge, or its upper edge when opening
    // upwards: y is 26 for a field 28 high, or 2.
    const QPoint anchor = openUpwards_ ? QPoint(-1, 2) : QPoint(-1, height() - 2);
    popup_->SetAnchor(mapToGlobal(anchor), openUpwards_, height() - 4);
    // Connected before Open(), so that a Finished emitted during that call is not missed.
    connect(popup_.get(), &PopupList::Finished, this, &ComboBox::OnPopupFinished);
    popup_->Open();
}

void ComboBox::OnPopupFinished() {
    // The result has to be read before release() empties popup_. With popup_ empty, a
    // SelectionChanged handler may reset the rows or open a new list without destroying the one
    // that is finishing.
    const int chosen = popup_->ChosenIndex();
    // The list may still be on the stack of its own handler.
    popup_.release()->deleteLater();
    if (chosen >= 0 && chosen != current_)
        SetCurSel(chosen);
    for (const auto& item : items_)
        item->highlighted = false;
    setFocus(Qt::PopupFocusReason);
}

void ComboBox::keyPressEvent(QKeyEvent* event) {
    if (!active_) {
        event->ignore();
        return;
    }
    const bool alt = event->modifiers() & Qt::AltModifier;
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_F4: OpenPopup(); return;
    case Qt::Key_Down:
        // Without Alt, Down moves one row and stops at the last; with no choice, -1 + 1 selects
        // row 0.
        if (alt)
            OpenPopup();
        else if (current_ + 1 < Count())
            SetCurSel(current_ + 1);
        return;
    case Qt::Key_Up:
        if (current_ > 0)
            SetCurSel(current_ - 1);
        return;
    case Qt::Key_Home:
        if (Count() > 0)
            SetCurSel(0);
        return;
    case Qt::Key_End:
        if (Count() > 0)
            SetCurSel(Count() - 1);
        return;
    // Ignored keys travel on to the parent, so a dialog can still act on Escape, for example.
    default: event->ignore();
    }
}
