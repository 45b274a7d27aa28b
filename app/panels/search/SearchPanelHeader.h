// SearchPanelHeader: the header above the search view: the title and three icon tabs, the
// normal search, search and replace, and the advanced search window. It keeps the advanced
// search window once made, and the request the panel fills for it.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <vector>

#include "panels/search/AdvancedSearchDlg.h"

class CVktEdt_NavSearchingView;
class iVktEdt_AppHost;
class iVktEdt_Document;

class SearchPanelHeader : public QWidget {
    Q_OBJECT
public:
    // Where the row of tabs begins and the space below it.
    static constexpr int kRowLeft = 8;
    static constexpr int kRowTop = 67;
    static constexpr int kRowBottomGap = 12;
    static constexpr int kTabWidth = 36;
    static constexpr int kTabHeight = 32;
    static constexpr int kTabGap = 4;
    static constexpr int kTitleLeft = 8;
    static constexpr int kTitleTop = 12;

    using DocumentList = std::function<std::vector<iVktEdt_Document*>()>;

    // The host must outlive the header.
    explicit SearchPanelHeader(iVktEdt_AppHost& host, QWidget* parent = nullptr);
    ~SearchPanelHeader() override;

    void SetTitle(const QString& title);
    const QString& Title() const { return title_; }
    void SetView(CVktEdt_NavSearchingView* view);
    // The height the header needs at that width.
    int MeasureTitle(int width) const;

    // Where an advanced search of all open documents finds them (the program's windows unless
    // set); asked when such a search starts.
    void SetOpenDocuments(DocumentList openDocuments) { openDocuments_ = std::move(openDocuments); }
    void SetAdvancedSearchRequest(const AdvancedSearchRequest& request) { request_ = request; }
    // The three tabs.
    void OnNormalSearch();
    void OnSearchReplace();
    void OnAdvancedSearch();

    // The command of the checked tab.
    int CheckedTab() const { return checked_; }
    QRect TabRect(int index) const;
    AdvancedSearchDlg* AdvancedSearch() const { return advanced_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    int TabAt(QPoint point) const;
    void RunTab(int index);

    iVktEdt_AppHost& host_;
    DocumentList openDocuments_;
    QString title_;
    QPointer<CVktEdt_NavSearchingView> view_;
    QPointer<AdvancedSearchDlg> advanced_;
    AdvancedSearchRequest request_;
    int checked_;
    int hot_ = -1;
    int pressed_ = -1;
};
