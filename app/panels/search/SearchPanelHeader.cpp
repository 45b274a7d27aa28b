/*
 * Builds the row of three tabs and turns their commands into page switches on the attached view.
 * OnCommand routes each tab to its handler: the first two swap the view's page and move the check
 * mark, while the third opens a separate window and leaves the checked tab alone. Without a view
 * the tabs still change.
 */
#include "panels/search/SearchPanelHeader.h"

#include "panels/search/SearchPanel.h"
#include "base/host/AppHostCore.h"
#include "panels/search/SearchPanelIds.h"
#include "ui/ThemeManager.h"

using namespace search_panel;

namespace {

// Each tab's command is also the number of its tooltip; pictures of the search icon set.
constexpr NavPanelContainer::RowButton kTabs[] = {
    {kCmdNormalSearch, kCmdNormalSearch, 1, 0},
    {kCmdSearchReplace, kCmdSearchReplace, 2, 0},
    {kCmdAdvancedSearch, kCmdAdvancedSearch, 3, 0},
};

}  // namespace

SearchPanelHeader::SearchPanelHeader(const QString& title, AppHostCore& host, QWidget* parent)
    : NavPanelContainer(title, parent), host_(host), openDocuments_([&host] { return host.GetOpenDocuments(); }) {
    ThemeManager& theme = *ThemeManager::GetInstance();
    MakeRow(kTabs, [&theme](int n) { return theme.GetSearchPanelIcon(n); });
    Row()->CheckOnly(kCmdNormalSearch);
}

// The QPointer turns null if the window was destroyed earlier, and deleting null does nothing.
SearchPanelHeader::~SearchPanelHeader() { delete advanced_.data(); }

void SearchPanelHeader::SetView(SearchPanel* view) { view_ = view; }

// Answers 0 when no button is checked.
int SearchPanelHeader::CheckedTab() const {
    for (const PanelButton& button : Row()->Buttons()) {
        if (button.checked)
            return button.command;
    }
    return 0;
}

void SearchPanelHeader::OnCommand(int id) {
    switch (id) {
    case kCmdNormalSearch: OnNormalSearch(); break;
    case kCmdSearchReplace: OnSearchReplace(); break;
    case kCmdAdvancedSearch: OnAdvancedSearch(); break;
    default: break;
    }
}

void SearchPanelHeader::OnNormalSearch() {
    if (view_)
        view_->ShowNormalPage();
    Row()->CheckOnly(kCmdNormalSearch);
    update();
}

void SearchPanelHeader::OnSearchReplace() {
    if (view_)
        view_->ShowReplacePage();
    Row()->CheckOnly(kCmdSearchReplace);
    update();
}

void SearchPanelHeader::OnAdvancedSearch() {
    if (!advanced_) {
        // Made at the first use and shown again afterwards; the stored request is handed over only
        // here, and only if it has a text.
        advanced_ = new AdvancedSearchDialog(host_, openDocuments_, window());
        if (!request_.text.isEmpty())
            advanced_->StartRequest(request_);
    }
    advanced_->show();
    advanced_->raise();
}
