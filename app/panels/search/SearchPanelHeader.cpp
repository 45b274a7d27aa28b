#include "panels/search/SearchPanelHeader.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include "panels/search/AdvancedSearchDlg.h"
#include "panels/search/CVktEdt_NavSearchingView.h"
#include "panels/search/PanelPaint.h"
#include "panels/search/ProgramDocuments.h"
#include "panels/search/SearchPanelIds.h"
#include "shell/lang/LanguageLayer.h"
#include "ui/ThemeManager.h"

using namespace search_panel;

namespace {

struct Tab {
    int command;
    int image;  // of the search panel's icon set
};
constexpr std::array<Tab, 3> kTabs = {{
    {kCmdNormalSearch, 1},
    {kCmdSearchReplace, 2},
    {kCmdAdvancedSearch, 3},
}};
constexpr int kTitlePixels = 16;

}  // namespace

SearchPanelHeader::SearchPanelHeader(iVktEdt_AppHost& host, QWidget* parent)
    : QWidget(parent), host_(host), openDocuments_(ProgramDocuments), checked_(kCmdNormalSearch) {
    setMouseTracking(true);
    CVktEdt_ThemeManager::GetInstance()->LoadSearchPanelIcons();
}

SearchPanelHeader::~SearchPanelHeader() { delete advanced_.data(); }

void SearchPanelHeader::SetView(CVktEdt_NavSearchingView* view) { view_ = view; }

void SearchPanelHeader::SetTitle(const QString& title) {
    title_ = title;
    update();
}

int SearchPanelHeader::MeasureTitle(int) const { return kRowTop + kTabHeight + kRowBottomGap; }

QRect SearchPanelHeader::TabRect(int index) const {
    return QRect(kRowLeft + index * (kTabWidth + kTabGap), kRowTop, kTabWidth, kTabHeight);
}

int SearchPanelHeader::TabAt(QPoint point) const {
    for (int i = 0; i < static_cast<int>(kTabs.size()); ++i) {
        if (TabRect(i).contains(point))
            return i;
    }
    return -1;
}

void SearchPanelHeader::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), SlotColor(kSlotHeader));
    if (!title_.isEmpty()) {
        QFont font(CVktEdt_ThemeManager::GetInstance()->FaceName());
        font.setPixelSize(kTitlePixels);
        painter.setFont(font);
        painter.setPen(SlotColor(kSlotTitleText));
        const QRect titleRect(QPoint(kTitleLeft, kTitleTop), QPoint(width(), kRowTop - 1));
        painter.drawText(titleRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, title_);
    }
    for (int i = 0; i < static_cast<int>(kTabs.size()); ++i) {
        const QRect tab = TabRect(i);
        if (kTabs[i].command == checked_)
            FillRoundSquare(painter, tab, kSlotTabChecked);
        else if (i == hot_ || i == pressed_)
            FillRoundSquare(painter, tab, kSlotTabHot);
        DrawCentredImage(painter, tab, CVktEdt_ThemeManager::GetInstance()->GetSearchPanelIcon(kTabs[i].image));
    }
}

bool SearchPanelHeader::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int tab = TabAt(help->pos());
        if (tab >= 0)
            QToolTip::showText(help->globalPos(), LoadLangString(static_cast<unsigned>(kTabs[tab].command)), this,
                               TabRect(tab));
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

void SearchPanelHeader::mousePressEvent(QMouseEvent* event) {
    const int tab = TabAt(event->position().toPoint());
    if (tab >= 0 && kTabs[tab].command != checked_) {
        pressed_ = tab;
        update();
    }
}

void SearchPanelHeader::mouseReleaseEvent(QMouseEvent* event) {
    const int tab = TabAt(event->position().toPoint());
    pressed_ = -1;
    if (tab >= 0)
        RunTab(tab);
    update();
}

void SearchPanelHeader::mouseMoveEvent(QMouseEvent* event) {
    const int tab = TabAt(event->position().toPoint());
    if (tab != hot_) {
        hot_ = tab;
        update();
    }
}

void SearchPanelHeader::leaveEvent(QEvent*) {
    hot_ = -1;
    update();
}

void SearchPanelHeader::RunTab(int index) {
    switch (kTabs[index].command) {
    case kCmdNormalSearch:
        OnNormalSearch();
        break;
    case kCmdSearchReplace:
        OnSearchReplace();
        break;
    default:
        OnAdvancedSearch();
        break;
    }
}

void SearchPanelHeader::OnNormalSearch() {
    if (view_)
        view_->ShowNormalPage();
    checked_ = kCmdNormalSearch;
    update();
}

void SearchPanelHeader::OnSearchReplace() {
    if (view_)
        view_->ShowReplacePage();
    checked_ = kCmdSearchReplace;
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
