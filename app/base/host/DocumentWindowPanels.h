// DocumentWindowPanels: the panels of the document window around a page view, as the page
// view and the features working in it reach them: the navigation panel with its annotation
// list and bookmarks, and the right panel. The document window's reading view implements it
// and holds the page view as its child; a page view anywhere else has no panels.
#pragma once

#include <QString>

class IPDF_Annot;

// The pages of the right panel by kind, as the page view asks for them.
namespace right_panel {
inline constexpr int kTranslation = 6;
inline constexpr int kAiAssistant = 8;
inline constexpr int kRedaction = 9;
inline constexpr int kSignatures = 10;
}  // namespace right_panel

class DocumentWindowPanels {
public:
    // Annotations that came onto a page, are about to leave it, or changed: the panels that
    // list annotations follow.
    virtual void OnAnnotAdded(int page, IPDF_Annot* annotation) = 0;
    virtual void OnAnnotRemoved(int page, IPDF_Annot* annotation) = 0;
    virtual void OnAnnotChanged() = 0;

    virtual void SetNavPanelExpanded(bool expand) = 0;
    // Expands the navigation panel, opens its bookmarks and adds a top-level bookmark there;
    // 0 when it could not be added.
    virtual int AddBookmark(int page, const QString& title, float x, float y, float zoom) = 0;
    // Shows the right panel with the page of the kind (made on the first request), or hides it.
    virtual void ShowRightPanel(bool show, int kind) = 0;
    virtual bool IsRightPanelShowing(int kind) const = 0;
    // Gives a command of the page view to the right panel's page of the kind (made when
    // needed); false when that page takes no commands.
    virtual bool RunRightPanelCommand(int kind, int command) {
        (void)kind;
        (void)command;
        return false;
    }

protected:
    ~DocumentWindowPanels() = default;
};
