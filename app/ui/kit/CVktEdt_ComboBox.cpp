/*
 * Runs a drop-down selector drawn in theme colours: it owns the rows, keeps the index of the
 * selected one and shows that row's text. A click or key lends the rows as raw pointers to a popup
 * list, whose finish hands an index back to SetCurSel, where a new selection is announced. Because
 * the list borrows the rows, it is dropped before rows are removed. With a buddy widget the text
 * goes there instead, and the list does not open from here.
 */
#include "ui/kit/CVktEdt_ComboBox.h"

#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

#include "ui/DrawingPrimitives.h"
#include "ui/ThemeManager.h"
#include "ui/kit/CVktEdt_PopupList.h"

namespace {

constexpr int kBorderNormalSlot = 68;
constexpr int kBorderHoverSlot = 69;
constexpr int kBorderDisabledSlot = 105;
constexpr int kFillNormalSlot = 70;
constexpr int kFillDisabledSlot = 71;
constexpr int kTextSlot = 72;
constexpr int kBusySlot = 51;
constexpr float kTextPoints = 9.0f;

CVktEdt_ThemeManager& Theme() { return *CVktEdt_ThemeManager::GetInstance(); }

}  // namespace

CVktEdt_ComboBox::CVktEdt_ComboBox(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    // Qt does not clear the background of such a widget, so paintEvent has to fill the whole
    // rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_Hover);
    busyTimer_.setInterval(kBusyIntervalMs);
    connect(&busyTimer_, &QTimer::timeout, this, [this] {
        // Steps through 0, 5, 10 up to 100; the next value is 105 % 101 = 4, so the bar starts
        // again near the left.
        busyProgress_ = (busyProgress_ + 5) % 101;
        update();
    });
}

CVktEdt_ComboBox::~CVktEdt_ComboBox() {
    // The list borrows the rows: it goes first.
    popup_.reset();
}

// Takes over the parent and geometry of the placeholder, which is hidden, not deleted. Without a
// placeholder or its parent it returns false and changes nothing.
bool CVktEdt_ComboBox::CreateOverControl(int controlId, QWidget* placeholder, bool takeWindowBackground) {
    if (!placeholder || !placeholder->parentWidget())
        return false;
    setParent(placeholder->parentWidget());
    setGeometry(placeholder->geometry());
    placeholder->hide();
    if (takeWindowBackground)
        background_ = Theme().Color(theme_slot::kWindowBackground);
    controlId_ = controlId;
    // setParent hides a widget, so it has to be shown again.
    show();
    return true;
}

// The returned pointer stays good while further rows are added, because the vector holds pointers
// to the rows; ResetContent or deleting that row ends it.
CVktEdt_DropDownItem* CVktEdt_ComboBox::AddString(const QString& text) {
    items_.push_back(std::make_unique<CVktEdt_DropDownItem>(text));
    return items_.back().get();
}

void CVktEdt_ComboBox::ResetContent() {
    popup_.reset();
    items_.clear();
}

void CVktEdt_ComboBox::DeleteItem(CVktEdt_DropDownItem* item) {
    popup_.reset();
    items_.erase(std::remove_if(items_.begin(), items_.end(), [item](const auto& held) { return held.get() == item; }),
                 items_.end());
}

int CVktEdt_ComboBox::FindStringExact(const QString& text) const {
    for (int i = 0; i < Count(); ++i)
        if (items_[i]->text == text)
            return i;
    return -1;
}

CVktEdt_DropDownItem* CVktEdt_ComboBox::GetSelectedItem() const {
    return current_ >= 0 && current_ < Count() ? items_[current_].get() : nullptr;
}

QString CVktEdt_ComboBox::GetItemText(int index) const {
    return index >= 0 && index < Count() ? items_[index]->text : QString();
}

// An index outside the rows, such as 3 with three rows, clears the selection to -1 and empties the
// text without a signal. A new valid index emits SelectionChanged; the current one does nothing.
void CVktEdt_ComboBox::SetCurSel(int index) {
    if (index == current_)
        return;
    if (index < 0 || index >= Count()) {
        if (current_ == -1)
            return;
        current_ = -1;
        SetDisplayText({});
        return;
    }
    current_ = index;
    SetDisplayText(items_[index]->text);
    emit SelectionChanged(controlId_);
}

// Compares addresses, not texts, so rows with equal text stay distinct; an unknown item leaves the
// selection as it is.
void CVktEdt_ComboBox::SelectItem(const CVktEdt_DropDownItem* item) {
    for (int i = 0; i < Count(); ++i)
        if (items_[i].get() == item) {
            SetCurSel(i);
            return;
        }
}

void CVktEdt_ComboBox::SetDisplayText(const QString& text) {
    if (buddy_) {
        buddy_->setProperty("text", text);
        buddy_->update();
        return;
    }
    text_ = text;
    update();
}

QString CVktEdt_ComboBox::DisplayText() const { return text_; }

void CVktEdt_ComboBox::SetActive(bool active) {
    if (active == active_)
        return;
    active_ = active;
    if (!active_)
        hot_ = false;
    update();
}

void CVktEdt_ComboBox::SetArrowImage(const QImage& image) {
    arrow_ = image;
    update();
}

void CVktEdt_ComboBox::SetBackgroundColor(uint32_t argb) {
    background_ = argb;
    update();
}

void CVktEdt_ComboBox::StartBusy() {
    if (busyTimer_.isActive())
        return;
    busyProgress_ = 0;
    busyTimer_.start();
    update();
}

void CVktEdt_ComboBox::StopBusy() {
    if (!busyTimer_.isActive())
        return;
    busyTimer_.stop();
    update();
}

void CVktEdt_ComboBox::paintEvent(QPaintEvent*) {
    CVktEdt_ThemeManager& theme = Theme();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect client = rect();
    FillRectGdip(painter, client, background_.value_or(theme.Color(theme_slot::kWindowBackground)), false);

    const bool highlighted = active_ && (hot_ || hasFocus());
    const uint32_t border = theme.Color(!active_ ? kBorderDisabledSlot : highlighted ? kBorderHoverSlot : kBorderNormalSlot);
    const uint32_t fill = theme.Color(active_ ? kFillNormalSlot : kFillDisabledSlot);
    DrawRoundRect(painter, client, 8.0f, 1.0f, border, true, fill);

    const int right = client.right() + 1;
    // Both corner points belong to the rectangle: a width of 120 gives columns 98 to 115, the 18
    // pixels in which the arrow is centred below. The text ends where they begin.
    arrowBox_ = QRect(QPoint(right - 22, client.top()), QPoint(right - 5, client.bottom()));
    const QImage* arrow = arrow_.isNull() ? theme.GetDropDownArrowIcon() : &arrow_;
    if (arrow && !arrow->isNull()) {
        const QSizeF size = arrow->deviceIndependentSize();
        painter.drawImage(QPointF(right - 22 + (18 - size.width()) / 2, (client.height() - size.height()) / 2), *arrow);
    }

    TextBoxFormat format;
    format.ellipsis = true;
    format.singleLine = true;
    DrawTextInRect(painter, text_, QRectF(4, 0, arrowBox_.left() - 4, client.height()), format,
                   theme.Color(kTextSlot), theme.FaceName(), kTextPoints, kFontRegular);

    if (busyTimer_.isActive()) {
        const int left = 4;
        const int w = client.width() - 8;
        const int bar = std::max(10, w / 4);
        // For a width of 120, w is 112 and the bar 28, so progress 50 puts it at 4 + 84 * 50 / 100
        // = 46. A control too narrow for any travel keeps the bar at the left.
        const int x = w <= bar ? left : left + (w - bar) * busyProgress_ / 100;
        FillRectGdip(painter, QRect(x, client.bottom() + 1 - 3, bar, 2), theme.Color(kBusySlot), false);
    }
}

void CVktEdt_ComboBox::enterEvent(QEnterEvent*) {
    if (!active_ || hot_)
        return;
    hot_ = true;
    update();
}

void CVktEdt_ComboBox::leaveEvent(QEvent*) {
    hot_ = false;
    update();
}

void CVktEdt_ComboBox::focusInEvent(QFocusEvent*) { update(); }

void CVktEdt_ComboBox::focusOutEvent(QFocusEvent*) { update(); }

void CVktEdt_ComboBox::mousePressEvent(QMouseEvent* event) {
    if (active_ && event->button() == Qt::LeftButton) {
        setFocus(Qt::MouseFocusReason);
        OpenPopup();
    }
}

void CVktEdt_ComboBox::OpenPopup() {
    // A list that is still open blocks a second one; OnPopupFinished empties popup_ and so allows
    // the next.
    if (!active_ || buddy_ || popup_)
        return;
    popup_ = std::make_unique<CVktEdt_PopupList>(this);
    popup_->ApplyThemeColors();
    for (int i = 0; i < Count(); ++i) {
        popup_->AddSharedItem(items_[i].get());
        items_[i]->checked = i == current_;
        items_[i]->highlighted = i == current_;
    }
    popup_->SetRequestedWidth(width() - 6);
    const QPoint anchor = openUpwards_ ? QPoint(-1, 2) : QPoint(-1, height() - 2);
    popup_->SetAnchor(mapToGlobal(anchor), openUpwards_);
    connect(popup_.get(), &CVktEdt_PopupList::Finished, this, &CVktEdt_ComboBox::OnPopupFinished);
    popup_->Open();
}

// The chosen index is read before popup_ gives the list up, and the list is deleted only once
// control is back in the event loop.
void CVktEdt_ComboBox::OnPopupFinished() {
    const int chosen = popup_->ChosenIndex();
    // The list may still be on the stack of its own handler.
    popup_.release()->deleteLater();
    // A negative index means no choice; passed on to SetCurSel it would clear the selection.
    if (chosen >= 0 && chosen != current_)
        SetCurSel(chosen);
    // The flag lives in the combo's own rows and would outlast the list.
    for (const auto& item : items_)
        item->highlighted = false;
    setFocus(Qt::PopupFocusReason);
}

// Moves the selection without opening the list, so each step emits SelectionChanged. The ends do
// not wrap: Down on the last row and Up on the first do nothing, yet the key counts as handled.
// From -1, Down selects row 0.
void CVktEdt_ComboBox::keyPressEvent(QKeyEvent* event) {
    if (!active_) {
        event->ignore();
        return;
    }
    const bool alt = event->modifiers() & Qt::AltModifier;
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_F4:
        OpenPopup();
        return;
    case Qt::Key_Down:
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
    default:
        event->ignore();
    }
}
