/*
 * Hides toolbar buttons that do not fit and offers them in a popup menu behind one extra button.
 * The strip folds items one by one, then places and paints the extra button; the menu is built
 * afresh from the folded items at each opening. The items and their group are borrowed, so they
 * must stay alive until Unfold has shown them again and dropped the pointers.
 */
#include "toolbars/strip/StripOverflow.h"

#include <QPointer>
#include <QWidget>

#include <algorithm>

#include "base/lang/LanguageLayer.h"
#include "toolbars/framework/ToolbarButtonGroup.h"
#include "toolbars/framework/ToolbarMenuButtonItem.h"
#include "ui/ThemeManager.h"
#include "ui/kit/PopupMenu.h"

namespace {

constexpr int kOverflowButtonId = -2;  // sends no command
constexpr unsigned kOverflowTipString = 37900;
constexpr int kOverflowFontSizeSlot = 15;
constexpr int kOverflowFontStyleSlot = 17;
constexpr int kOverflowPaddingX = 8;
constexpr int kOverflowPaddingY = 4;

// A menu entry says what the button's label or the first line of its tooltip says.
QString OverflowEntryText(const ToolbarButtonItem& item) {
    return item.Text().isEmpty() ? item.Tooltip().section(QLatin1Char('\n'), 0, 0) : item.Text();
}

}  // namespace

StripOverflow::StripOverflow(QWidget* strip) : strip_(strip), button_(std::make_unique<ToolbarMenuButtonItem>()) {
    ThemeManager* theme = ThemeManager::GetInstance();
    button_->Init(QStringLiteral("\u00BB"), LoadLangString(kOverflowTipString), {}, strip,
                  strip ? strip->parentWidget() : nullptr, kOverflowButtonId);
    button_->SetNoCommand(true);
    button_->SetFillWhenHot(true);
    button_->SetMainFramePopup(false);
    button_->SetPadding(kOverflowPaddingX, kOverflowPaddingY);
    if (theme)
        button_->SetFont(theme->FontSize(kOverflowFontSizeSlot), theme->Metric(kOverflowFontStyleSlot));
    // The callback holds this object's address, so the object must stay where it was built.
    button_->SetClickCallback([this](QWidget*, QPoint) { OpenMenu(); });
}

StripOverflow::~StripOverflow() = default;

void StripOverflow::Fold(const ToolbarButtonGroup& group, ToolbarButtonItem* item) {
    // A null item or one already folded is ignored; a repeat would otherwise be stored twice.
    if (!item || std::find(folded_.begin(), folded_.end(), item) != folded_.end())
        return;
    group_ = &group;
    item->SetVisible(false);
    folded_.push_back(item);
}

void StripOverflow::Unfold() {
    for (ToolbarButtonItem* item : folded_)
        item->SetVisible(true);
    folded_.clear();
    group_ = nullptr;
}

// Walks the group instead of the list, so items folded as 7, 5, 6 come out as 5, 6, 7. An item no
// longer in the group is left out.
std::vector<ToolbarButtonItem*> StripOverflow::Folded() const {
    std::vector<ToolbarButtonItem*> inOrder;
    for (int i = 0; group_ && i < group_->GetCount(); ++i) {
        ToolbarButtonItem* item = group_->GetItem(i);
        if (std::find(folded_.begin(), folded_.end(), item) != folded_.end())
            inOrder.push_back(item);
    }
    return inOrder;
}

int StripOverflow::ExtraWidth(int spacing) const { return IsShown() ? spacing + button_->CalcSize(true).width() : 0; }

void StripOverflow::Place(const QRect& groupRect, int spacing) {
    const QSize size = button_->CalcSize(true);
    // x plus width is used because QRect's right() is one less: a group at 10, 200 wide, with a
    // spacing of 6 puts the button at 216.
    button_->SetRect(QRect(groupRect.x() + groupRect.width() + spacing, groupRect.y(), size.width(),
                           std::max(groupRect.height(), size.height())));
}

ToolbarButtonItem* StripOverflow::HitTest(QPoint point) const {
    return IsShown() && button_->Rect().contains(point) ? button_.get() : nullptr;
}

void StripOverflow::Paint(QPainter& painter) const {
    if (IsShown())
        button_->Paint(painter);
}

void StripOverflow::OpenMenu() {
    const std::vector<ToolbarButtonItem*> items = Folded();
    PopupMenu menu(strip_);
    for (size_t i = 0; i < items.size(); ++i) {
        // Entries count from 1, and a result outside 1 to the number of items chooses nothing.
        const int entry = static_cast<int>(i) + 1;
        menu.AppendItem(OverflowEntryText(*items[i]), entry);
        if (const QImage* image = items[i]->NormalImage())
            menu.SetItemImage(entry, *image);
        // Disabled wins over checked, so an item that is both is shown grayed.
        if (items[i]->IsDisabled())
            menu.SetItemState(entry, PopupMenu::kGrayed);
        else if (items[i]->IsChecked())
            menu.SetItemState(entry, PopupMenu::kChecked);
    }
    const QRect place = button_->Rect();
    const QPoint below = strip_->mapToGlobal(QPoint(place.x() + place.width(), place.y() + place.height() + 1));
    // The strip can be destroyed while the menu is open; this guard is tested before any member is
    // touched again.
    const QPointer<QWidget> strip = strip_;
    const int chosen = menu.TrackPopup(PopupMenu::kRightAlign, below.x(), below.y());
    if (!strip)
        return;
    button_->SetChecked(false);
    button_->SetHot(false);
    strip_->update();
    // The index refers to the list the menu was built from, not to folded_, which may have changed
    // meanwhile. The button's rectangle goes along so that the item acts from there.
    if (chosen >= 1 && chosen <= static_cast<int>(items.size()))
        items[static_cast<size_t>(chosen - 1)]->ClickInPlaceOf(place);
}
