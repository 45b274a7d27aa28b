#include "panels/search/SearchPanelHeader.h"

#include "panels/search/CVktEdt_NavSearchingView.h"
#include "panels/search/ProgramDocuments.h"
#include "panels/search/SearchPanelIds.h"
#include "shell/lang/LanguageLayer.h"
#include "ui/ThemeManager.h"

using namespace search_panel;

namespace {

constexpr int kButtonSpacing = 4;
constexpr int kButtonPadding = 4;
constexpr int kButtonSide = 32;

struct Tab {
    int command;  // also the number of its tooltip
    int image;    // of the search panel's icon set, from 1
};
constexpr Tab kTabs[] = {
    {kCmdNormalSearch, 1},
    {kCmdSearchReplace, 2},
    {kCmdAdvancedSearch, 3},
};

}  // namespace

SearchPanelHeader::SearchPanelHeader(const QString& title, iVktEdt_AppHost& host, QWidget* parent)
    : NavPanelContainer(title, parent), host_(host), openDocuments_(ProgramDocuments) {
    CVktEdt_ThemeManager& theme = *CVktEdt_ThemeManager::GetInstance();
    theme.LoadSearchPanelIcons();
    auto row = std::make_unique<PanelButtonRow>(PanelButtonRow::Direction::Row, kButtonSpacing, kButtonPadding,
                                                kButtonSide);
    for (const Tab& tab : kTabs)
        row->Add(tab.command, LoadLangString(static_cast<unsigned>(tab.command)), theme.GetSearchPanelIcon(tab.image));
    row->CheckOnly(kCmdNormalSearch);
    SetRow(std::move(row));
}

SearchPanelHeader::~SearchPanelHeader() { delete advanced_.data(); }

void SearchPanelHeader::SetView(CVktEdt_NavSearchingView* view) { view_ = view; }

int SearchPanelHeader::CheckedTab() const {
    for (const PanelButton& button : Row()->Buttons()) {
        if (button.checked)
            return button.command;
    }
    return 0;
}

void SearchPanelHeader::OnCommand(int id) {
    switch (id) {
    case kCmdNormalSearch:
        OnNormalSearch();
        break;
    case kCmdSearchReplace:
        OnSearchReplace();
        break;
    case kCmdAdvancedSearch:
        OnAdvancedSearch();
        break;
    default:
        break;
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
        advanced_ = new AdvancedSearchDlg(host_, openDocuments_, window());
        if (!request_.text.isEmpty())
            advanced_->StartRequest(request_);
    }
    advanced_->show();
    advanced_->raise();
}
