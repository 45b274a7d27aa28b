// The tab tool strip of one page view: made with the view, placed at the top of its page
// area (centred, narrowed when the view is narrow), switched when the tool pane's tab
// changes, and given the view's drop-down menus for its drop-down buttons. The tool pane's
// tab buttons are centred over it.
#pragma once

#include <QObject>
#include <QPointer>

#include "base/host/PageViewToolbars.h"
#include "base/host/Listeners.h"
#include "toolbars/strip/TabToolStrip.h"

class PdfView;
class MainToolPane;
class AppHost;

class ViewToolStrip : public QObject, public PageViewToolStrip, public TabListener {
public:
    static constexpr int kInset = 12;  // the least room left on either side
    static constexpr int kTop = 6;
    // The floating groups' layout cases (FloatingGroupSet).
    static constexpr int kLayoutCases = 3;
    // The strip's shadow: the popup shadow without border, around its 10-pixel corners.
    static constexpr int kShadowKind = 0;
    static constexpr float kShadowRadius = 5.0f;

    ViewToolStrip(PdfView& view, AppHost& host);
    ~ViewToolStrip() override;

    // PageViewToolStrip
    bool IsShown() const override { return strip_ && strip_->isVisible(); }
    QRect Geometry() const override { return strip_ ? strip_->geometry() : QRect(); }
    void SetButtonPopup(int buttonId, QWidget* popup) override;

    // Fits the strip to the view's width beside the docked floating groups and places it;
    // the pane's tabs and the floating groups follow it.
    void Place();

    // TabListener
    void OnTabChanged(int tabId) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MainToolPane* Pane() const;
    void InstallCallbacks();

    PdfView& view_;
    AppHost& host_;
    QPointer<TabToolStrip> strip_;
};
