/*
 * Ties one page view to its TabToolStrip: it creates the strip, gives its buttons the view's
 * menus, and keeps its tab and position in step with the main tool pane. Resizing or showing the
 * view, changing the tab and applying a configuration all end in Place, which settles the strip's
 * folding, its geometry and the layout of the floating groups. Callbacks reach only buttons that
 * exist, so InstallCallbacks has to follow every successful tab change.
 */
#include "toolbars/strip/ViewToolStrip.h"

#include <QEvent>

#include <algorithm>

#include "base/host/AppHost.h"
#include "toolbars/framework/ToolbarButtonGroup.h"
#include "toolbars/pane/MainToolPane.h"
#include "toolbars/strip/TabToolStrip.h"
#include "ui/ThemeManager.h"
#include "ui/kit/OverlayShadows.h"
#include "view/PdfView.h"
#include "view/PageViewCommandIds.h"
#include "view/ToolGroups.h"

ViewToolStrip::ViewToolStrip(PdfView& view, AppHost& host) : view_(view), host_(host) {
    MainToolPane* pane = Pane();
    strip_ = new TabToolStrip(&view, pane ? &pane->Configuration() : nullptr);
    const int tab = pane ? pane->CurrentTabIndex() : 0;
    // The pane's tab can be refused, for instance a custom tab without buttons; Read is then shown
    // instead.
    if (!strip_->SelectTab(tab))
        strip_->SelectTab(0);
    InstallCallbacks();
    if (pane)
        connect(pane, &MainToolPane::ConfigurationApplied, this, &ViewToolStrip::Place);
    host_.AddTabListener(this);
    view_.installEventFilter(this);
    Place();
    strip_->show();
    // The view paints the strip's shadow.
    RegisterOverlayOwner(&view_);
    UpdateOwnerShadow(&view_, strip_, kShadowKind, kShadowRadius);
}

// The view and the host must still be alive here. Listener and filter go before the strip, so no
// event reaches it half torn down, and the delete does nothing if the strip is already gone.
ViewToolStrip::~ViewToolStrip() {
    host_.RemoveTabListener(this);
    UnregisterShadowOwner(strip_);
    view_.removeEventFilter(this);
    delete strip_.data();
}

void ViewToolStrip::SetButtonPopup(int buttonId, QWidget* popup) {
    if (strip_)
        strip_->SetButtonPopup(buttonId, popup);
}

// Searched at each call instead of stored, so a view moved to another window finds that window's
// pane. Null when the window has none.
MainToolPane* ViewToolStrip::Pane() const {
    QWidget* window = view_.window();
    return window ? window->findChild<MainToolPane*>() : nullptr;
}

void ViewToolStrip::InstallCallbacks() {
    if (!strip_)
        return;
    // The callbacks hold the strip weakly because it may be destroyed while a menu is open.
    QPointer<TabToolStrip> strip = strip_;
    PdfView* view = &view_;
    strip_->SetButtonCallback(strip_buttons::kDisplayMode, [view, strip](QWidget*, QPoint at) {
        view->ShowDisplayModeMenu(at);
        if (strip)
            strip->UpdateButton(strip_buttons::kDisplayMode, false, false);
    });
    strip_->SetButtonCallback(strip_buttons::kAiAssistant, [view, strip](QWidget*, QPoint at) {
        view->ShowAiMenu(at);
        if (strip)
            strip->UpdateButton(strip_buttons::kAiAssistant, false, false);
    });
    strip_->SetButtonCallback(view_commands::kStamp, [view, strip](QWidget*, QPoint at) {
        view->ShowStampMenu(at);
        // Asks the buttons for their states instead of forcing this one unchecked, since the
        // command decides whether it stays checked.
        if (strip)
            strip->UpdateCommandStates();
    });
    for (const int button : {view_commands::kWatermarkMenu, view_commands::kBackgroundMenu,
                             view_commands::kHeaderFooterMenu, view_commands::kBatesMenu}) {
        strip_->SetButtonCallback(button, [view, strip, button](QWidget*, QPoint at) {
            view->ShowPageMarkMenu(button, at);
            if (strip) {
                strip->UpdateButton(button, false, false);
                strip->UpdateCommandStates();
            }
        });
    }
    // The group buttons show the tool they would choose.
    strip_->SetAfterUpdatePass([view, strip] {
        if (!strip)
            return;
        ThemeManager& theme = *ThemeManager::GetInstance();
        for (const int button :
             {tool_group_buttons::kDrawingTools, tool_group_buttons::kTextBoxes, tool_group_buttons::kMeasuring}) {
            // The pass runs for whichever tab is current, and many tabs lack these buttons.
            if (!strip->FindButton(button))
                continue;
            const int icon = view->ToolGroupIcon(button);
            strip->SetButtonIcons(button, theme.GetAnnotationToolIcon(icon), theme.GetActiveAnnotationToolIcon(icon));
        }
    });
    // kMedia has a menu but is not in the icon list above, so its picture stays fixed.
    for (const int button : {tool_group_buttons::kDrawingTools, tool_group_buttons::kTextBoxes,
                             tool_group_buttons::kMeasuring, tool_group_buttons::kMedia}) {
        strip_->SetButtonCallback(button, [view, strip, button](QWidget*, QPoint at) {
            view->ShowToolGroupMenu(button, at);
            if (strip)
                strip->UpdateCommandStates();
        });
    }
}

void ViewToolStrip::Place() {
    if (!strip_)
        return;
    const int width = view_.width();
    MainToolPane* pane = Pane();
    FloatingGroupSet* groups = pane ? &pane->FloatingGroups() : nullptr;
    // The first layout case whose docked floating groups leave the strip its whole width:
    // all on the strip's line, then the file group below, then all of them below.
    int layoutCase = 0;
    for (; layoutCase < kLayoutCases; ++layoutCase) {
        // The inset counts on both sides: a view 800 wide with an inset of 100 leaves 600. Each
        // FitToWidth starts unfolded, so folds made for one case do not carry over to the next.
        const int room = width - 2 * (groups ? groups->GetInset(layoutCase) : kInset);
        const bool hid = strip_->FitToWidth(room);
        // Both tests are needed, because FitToWidth also returns false when the room is zero or
        // negative, or when nothing could be folded.
        if (!hid && strip_->GetIdealSize().width() <= room)
            break;
        // Stops before the increment, so layoutCase stays a valid case; the strip then keeps its
        // folded buttons.
        if (layoutCase == kLayoutCases - 1)
            break;
    }
    const QSize size = strip_->GetIdealSize();
    // Centred, but never further left than kInset: a strip of 500 in a view of 800 starts at 150
    // if kInset is no larger.
    const int x = std::max(kInset, (width - size.width()) / 2);
    strip_->setGeometry(x, kTop, size.width(), size.height());
    // An unchanged size brings no resize event, so the buttons are laid out explicitly.
    strip_->RecalcLayout();
    if (groups) {
        groups->SetLayoutCase(layoutCase);
        groups->RepositionFloatingGroups();
    }
}

void ViewToolStrip::OnTabChanged(int tabId) {
    // For a refused tab the strip keeps its present buttons and place.
    if (!strip_ || !strip_->SelectTab(tabId))
        return;
    InstallCallbacks();
    Place();
}

bool ViewToolStrip::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &view_) {
        if (event->type() == QEvent::Resize) {
            Place();
        } else if (event->type() == QEvent::Show && strip_) {
            // Each view keeps its own tab, so the pane is switched to this view's tab when the
            // view appears.
            if (MainToolPane* pane = Pane())
                pane->SelectTabButton(strip_->GetCurrentTabCommand());
            Place();
        }
    }
    return QObject::eventFilter(watched, event);
}
