// SearchPanelHeader: the header above the search view: the title and three tabs, the normal
// search, search and replace, and the advanced search window. It keeps the advanced search
// window once made, and the request the panel fills for it.
#pragma once

#include <QPointer>
#include <QString>

#include <functional>
#include <vector>

#include "panels/navpanel/NavPanelContainer.h"
#include "panels/search/AdvancedSearchDialog.h"

class AppHostCore;
class SearchPanel;
class AppHost;
class DocumentInterface;

class SearchPanelHeader : public NavPanelContainer {
    Q_OBJECT
public:
    using DocumentList = std::function<std::vector<DocumentInterface*>()>;

    // The host must outlive the header.
    SearchPanelHeader(const QString& title, AppHostCore& host, QWidget* parent = nullptr);
    ~SearchPanelHeader() override;

    void SetView(SearchPanel* view);
    // Where an advanced search of all open documents finds them (the host's open documents
    // unless set); asked when such a search starts.
    void SetOpenDocuments(DocumentList openDocuments) { openDocuments_ = std::move(openDocuments); }
    void SetAdvancedSearchRequest(const AdvancedSearchRequest& request) { request_ = request; }
    // The three tabs.
    void OnNormalSearch();
    void OnSearchReplace();
    void OnAdvancedSearch();

    // The command of the checked tab.
    int CheckedTab() const;
    AdvancedSearchDialog* AdvancedSearch() const { return advanced_; }

protected:
    void OnCommand(int id) override;

private:
    AppHost& host_;
    DocumentList openDocuments_;
    QPointer<SearchPanel> view_;
    QPointer<AdvancedSearchDialog> advanced_;
    AdvancedSearchRequest request_;
};
