// PageViewToolbars: the tool bars the tool-bar feature lays over every page view, as the page
// view and its text tool reach them: the tab tool strip over the pages, and the floating
// toolbar beside text selected with the Hand with the commands of its buttons. The frame
// registers them with the host (AppHostCore::SetPageViewToolbars); a page view whose host has
// none shows none.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <functional>
#include <memory>

class PdfView;
class PageViewItem;
class QWidget;
class AppHost;

// The tab tool strip over a page view's pages.
class PageViewToolStrip {
public:
    virtual ~PageViewToolStrip() = default;
    virtual bool IsShown() const = 0;
    // The strip's place in the view's client area.
    virtual QRect Geometry() const = 0;
    // Makes the window the drop-down of the strip's button with that command (null takes it
    // off); nothing when the strip has no such button.
    virtual void SetButtonPopup(int buttonId, QWidget* popup) = 0;
};

struct PageViewToolbars {
    // Makes the tab tool strip of a page view that shows a document.
    std::function<std::unique_ptr<PageViewToolStrip>(PdfView& view, AppHost& host)> makeToolStrip;
    // Makes the floating toolbar over the view, hidden and at its own size; its buttons hand
    // their commands to run.
    std::function<QWidget*(QWidget* view, std::function<void(int command)> run)> makeSelectionToolbar;
    // Where a floating toolbar of that size goes: beside the selected area, near the pointer,
    // inside the bounds.
    std::function<QRect(const QRect& selection, QPoint pointer, QSize size, const QRect& bounds)> placeSelectionToolbar;
    // Runs a command of the floating toolbar on the text selected on the page item: markup, a
    // note, a link or a bookmark.
    std::function<void(AppHost& host, PageViewItem* item, int command)> runSelectionCommand;
};
