/*
 * Keeps a document's annotations as cards grouped by page and lays them out. The first show starts
 * a timer that reads one page per tick, while Rebuild reads all pages in one go. groups_ owns the
 * cards in page order; found_ owns separate copies for the search result, with hover and selection
 * pointers of their own. Cards hold bare annotation pointers, so FollowEngine checks them against
 * the engine's lists before they are used. New cards have empty rectangles, so a change to the
 * groups must be followed by Relayout, and one to found_ by LayoutFound.
 */
#include "panels/comments/CommentsPanel.h"

#include <QFontMetrics>
#include <QResizeEvent>

#include <algorithm>

#include "IPDF_Annot.h"
#include "IPDF_Page.h"
#include "panels/comments/CommentFilePrompts.h"
#include "panels/comments/CommentPanelHeader.h"
#include "base/host/AppHostCore.h"
#include "base/host/DocumentInterface.h"
#include "ui/ThemeManager.h"
#include "ui/icons/IconResources.h"
#include "ui/kit/SkinnedEdit.h"
#include "view/PdfView.h"
#include "view/PageViewItem.h"

namespace {

constexpr int kFontPixels = 16;
// What an empty text measures as: one line.
constexpr char kOneLine[] = "Abcqy";

}  // namespace

CommentsPanel::CommentsPanel(DocumentInterface* document, AppHostCore& host, PdfView* pageView, QWidget* parent)
    : QWidget(parent), document_(document), host_(host), pageView_(pageView) {
    // Qt no longer erases the background with this attribute, so painting has to cover the whole
    // widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, moves arrive only while a button is held and cards could not react to
    // hovering.
    setMouseTracking(true);
    const QString face = ThemeManager::GetInstance()->FaceName();
    normalFont_ = QFont(face);
    normalFont_.setPixelSize(kFontPixels);
    boldFont_ = normalFont_;
    boldFont_.setBold(true);
    // The host keeps a pointer to this panel, so the destructor has to take it back.
    host_.AddPageOpListener(this);
}

CommentsPanel::~CommentsPanel() { host_.RemovePageOpListener(this); }

// ---- Pages and cards

PageViewItem* CommentsPanel::PageItemOf(int page) const {
    if (!document_ || page < 0 || page >= document_->GetPageCount())
        return nullptr;
    // The page view's item is preferred; without a view the document's own page object serves, and
    // the cast gives null if it is of another kind.
    if (pageView_)
        return pageView_->GetPageItem(page);
    return dynamic_cast<PageViewItem*>(document_->GetPageObject(page));
}

IPDF_AnnotList* CommentsPanel::AnnotListOf(int page) const {
    PageViewItem* item = PageItemOf(page);
    IPDF_Page* engine = item ? item->GetPage() : nullptr;
    return engine ? engine->GetAnnotList() : nullptr;
}

std::unique_ptr<CommentCard> CommentsPanel::MakeCard(IPDF_Annot* annotation) const {
    auto card = std::make_unique<CommentCard>();
    card->annotation = annotation;
    if (const int image = CommentTypeImage(annotation))
        card->typeImage = ThemeManager::GetInstance()->GetPanelAnnotationToolIcon(image);
    return card;
}

std::unique_ptr<CommentPageGroup> CommentsPanel::MakeGroup(int page) const {
    std::vector<IPDF_Annot*> listed = ListedAnnotations(AnnotListOf(page));
    SortCards(listed);
    // A page without listed annotations gets no group, so an empty groups_ means that no comments
    // have been found.
    if (listed.empty())
        return nullptr;
    auto group = std::make_unique<CommentPageGroup>();
    group->page = page;
    for (IPDF_Annot* annotation : listed)
        group->cards.push_back(MakeCard(annotation));
    return group;
}

void CommentsPanel::AddPageGroup(int page) {
    // A page that got its group early (an annotation added while the list was filling) keeps
    // that one.
    const auto later = std::find_if(groups_.begin(), groups_.end(), [page](const auto& g) { return g->page >= page; });
    if (later != groups_.end() && (*later)->page == page)
        return;
    // Inserting before the first later page keeps groups_ sorted: with groups for pages 0, 3 and
    // 5, page 4 goes in front of 5.
    if (std::unique_ptr<CommentPageGroup> group = MakeGroup(page))
        groups_.insert(later, std::move(group));
}

void CommentsPanel::LoadAll() {
    const int count = document_ ? document_->GetPageCount() : 0;
    for (int page = 0; page < count; ++page)
        AddPageGroup(page);
}

void CommentsPanel::FreeGroups() {
    // Both point at cards owned by groups_ and would dangle after the clear. The pointers into
    // found_ are not affected.
    hovered_ = selected_ = nullptr;
    groups_.clear();
}

void CommentsPanel::EnableHeaderButtons() {
    if (header_)
        header_->EnableItemButtons(groups_.empty() ? 0 : 1);
}

// ---- Filling and following the document

void CommentsPanel::OnInitialUpdate() {
    ThemeManager& theme = *ThemeManager::GetInstance();
    if (picture_.isNull()) {
        const int side = theme.GetNavPanelEmptyPictureSize();
        picture_ = theme.RenderPdfResourcePage(icon_resource::kCommentsEmpty, 0, side, side);
    }
    // loadStarted_ is needed besides the groups: a document without comments keeps groups_ empty
    // and would otherwise be read again at every show.
    if (!groups_.empty() || loadStarted_)
        return;
    loadStarted_ = true;
    nextPage_ = 0;
    // An interval of 0 fires whenever the event loop is idle, so a long document fills in page by
    // page while the window keeps responding.
    loadTimer_.start(0, this);
}

void CommentsPanel::timerEvent(QTimerEvent* event) {
    if (event->timerId() != loadTimer_.timerId()) {
        QWidget::timerEvent(event);
        return;
    }
    // The page count is asked for at each tick, so the load ends correctly even if it has changed
    // since the start.
    if (!document_ || nextPage_ >= document_->GetPageCount()) {
        loadTimer_.stop();
        return;
    }
    AddPageGroup(nextPage_++);
    Relayout();
    EnableHeaderButtons();
    update();
}

void CommentsPanel::Rebuild() {
    if (rebuilding_)
        return;
    rebuilding_ = true;
    // Groups are made anew, so collapsed pages come back expanded and hover and selection are
    // lost. Rectangles are empty until the caller runs Relayout.
    FreeGroups();
    LoadAll();
    // Every page is read now: a load that was under way has nothing left to do.
    loadTimer_.stop();
    EnableHeaderButtons();
    rebuilding_ = false;
    if (searching_)
        Search(searchText_);
}

void CommentsPanel::Reload() {
    // Marks the load as done, so that the next show does not start the timed reading for a
    // document that turns out to have no comments.
    loadStarted_ = true;
    Rebuild();
    Relayout();
    update();
}

void CommentsPanel::Clear() {
    loadTimer_.stop();
    // Resetting this lets OnInitialUpdate start over from page 0.
    loadStarted_ = false;
    nextPage_ = -1;
    FreeGroups();
    Search(QString());
    if (header_)
        header_->SearchBox()->clear();
    EnableHeaderButtons();
    update();
    // A list on screen fills again at once; a hidden one when it is shown next.
    if (isVisible())
        OnInitialUpdate();
}

void CommentsPanel::ClearFor(DocumentInterface* document) {
    // Notices can concern other documents; only this panel's own one empties it.
    if (document == document_)
        Clear();
}

void CommentsPanel::RebuildFor(DocumentInterface* document) {
    if (document != document_)
        return;
    Rebuild();
    Relayout();
    update();
}

void CommentsPanel::AddAnnot(int page, IPDF_Annot* annotation) {
    if (page < 0 || !IsListedAnnotation(annotation))
        return;
    const auto found = std::find_if(groups_.begin(), groups_.end(), [page](const auto& g) { return g->page == page; });
    if (found == groups_.end()) {
        // Reads the whole page, which brings in the new annotation along with any others already
        // there, in the right order.
        AddPageGroup(page);
    } else if (!(*found)->FindCard(annotation)) {
        (*found)->cards.push_back(MakeCard(annotation));
        // Newest first. Comments with equal dates keep their order, and those without a date have
        // an empty key and go last. Unsorted, the new card simply stays at the end.
        if (sortByDate_) {
            std::stable_sort((*found)->cards.begin(), (*found)->cards.end(), [](const auto& a, const auto& b) {
                return CommentDateKey(a->annotation) > CommentDateKey(b->annotation);
            });
        }
    }
    Relayout();
    EnableHeaderButtons();
    update();
}

void CommentsPanel::RemoveAnnot(int page, IPDF_Annot* annotation) {
    RemoveCard(page, annotation);
    EnableHeaderButtons();
    update();
}

void CommentsPanel::Refresh() {
    Relayout();
    LayoutFound();
    update();
}

void CommentsPanel::ForgetCardReferences(const CommentCard* card) {
    // Goes through the addresses of the four members so that each can be reset in place. It has to
    // run before the card is erased, as the members do not own it.
    for (CommentCard** reference : {&hovered_, &selected_, &foundHovered_, &foundSelected_}) {
        if (*reference == card)
            *reference = nullptr;
    }
}

void CommentsPanel::RemoveCard(int page, IPDF_Annot* annotation) {
    const auto copy =
        std::find_if(found_.begin(), found_.end(), [annotation](const auto& c) { return c->annotation == annotation; });
    if (copy != found_.end()) {
        ForgetCardReferences(copy->get());
        found_.erase(copy);
        LayoutFound();
    }
    for (auto group = groups_.begin(); group != groups_.end(); ++group) {
        // A negative page means the page is not known, and every group is searched.
        if ((*group)->page != page && page >= 0)
            continue;
        auto& cards = (*group)->cards;
        const auto card = std::find_if(cards.begin(), cards.end(),
                                       [annotation](const auto& c) { return c->annotation == annotation; });
        if (card == cards.end())
            continue;
        ForgetCardReferences(card->get());
        cards.erase(card);
        if (cards.empty())
            groups_.erase(group);
        // Erasing the group invalidates the iterator, so the loop must end here. An annotation has
        // at most one card in the groups.
        break;
    }
    Relayout();
}

// ---- Search and groups

void CommentsPanel::Search(const QString& text) {
    FollowEngine();
    searchText_ = text;
    found_.clear();
    foundHovered_ = foundSelected_ = nullptr;
    foundOffset_ = 0;
    searching_ = !text.isEmpty();
    for (const auto& group : groups_) {
        for (const auto& card : group->cards) {
            if (!CommentMatches(card->annotation, text))
                continue;
            // The result gets a card of its own, as the same annotation needs a second rectangle
            // and separate hover and selection states. The copy records its page because it stands
            // outside any group.
            found_.push_back(MakeCard(card->annotation));
            found_.back()->page = group->page;
        }
    }
    LayoutFound();
    update();
}

void CommentsPanel::ClearSearch() {
    // Search resets only the state of the result, so the group cards' hover and selection are
    // cleared here before they show again.
    hovered_ = selected_ = nullptr;
    for (const auto& group : groups_) {
        for (const auto& card : group->cards)
            card->hovered = card->selected = card->deleteShown = card->deleteHot = false;
    }
    Search(QString());
}

void CommentsPanel::ExpandAll(bool expand) {
    for (const auto& group : groups_)
        group->expanded = expand;
    Relayout();
    update();
}

// ---- Following what the engine removed

// Only pointers are compared: an annotation that left its page may be gone.
bool CommentsPanel::HoldsLeftAnnotation() const {
    const auto left = [this](int page, const CommentCard& card) {
        IPDF_AnnotList* list = AnnotListOf(page);
        // A page whose list cannot be reached counts as left too, since its annotations can no
        // longer be confirmed.
        return !list || list->IndexOf(card.annotation) < 0;
    };
    for (const auto& group : groups_) {
        if (std::any_of(group->cards.begin(), group->cards.end(),
                        [&](const auto& card) { return left(group->page, *card); }))
            return true;
    }
    return std::any_of(found_.begin(), found_.end(), [&](const auto& card) { return left(card->page, *card); });
}

void CommentsPanel::FollowEngine() {
    if (rebuilding_ || !HoldsLeftAnnotation())
        return;
    Rebuild();
    Relayout();
    LayoutFound();
}

bool CommentsPanel::event(QEvent* event) {
    // These events lead to handlers that may read annotations through the cards, so removed ones
    // have to be noticed before QWidget passes the event on.
    switch (event->type()) {
    case QEvent::Paint:
    case QEvent::Show:
    case QEvent::Resize:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Leave:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::Timer: FollowEngine(); break;
    default: break;
    }
    return QWidget::event(event);
}

// ---- Layout

int CommentsPanel::CardHeight(IPDF_Annot* annotation, int width) const {
    QString text = CommentText(annotation);
    if (text.isEmpty())
        text = QString::fromLatin1(kOneLine);
    const QFontMetrics metrics(normalFont_);
    // The height of 1 is no limit: with word wrap the measured rectangle grows downwards as far as
    // the text needs. The width is kept at 1 or more for very narrow panels.
    const QRect measured =
        metrics.boundingRect(QRect(kCardInset, 0, std::max(width - kCardInset, 1), 1), Qt::TextWordWrap, text);
    return measured.height() + kCardExtra;
}

void CommentsPanel::Relayout() {
    FollowEngine();
    int y = kListTop;
    for (const auto& group : groups_) {
        group->width = width() - 2 * kGroupLeft;
        int cardTop = y + CommentPageGroup::kHeaderHeight;
        int bottom = y + CommentPageGroup::kHeaderHeight - 1;
        for (const auto& card : group->cards) {
            // Cards get rectangles even in a collapsed group, where they overlap the groups below;
            // whoever uses them must look at expanded first.
            card->rect = QRect(kGroupLeft, cardTop, group->width, CardHeight(card->annotation, group->width));
            bottom = card->rect.bottom();
            cardTop = bottom + 2;
        }
        group->rect = QRect(QPoint(kGroupLeft, y), QPoint(kGroupLeft + group->width - 1, bottom));
        // The + 2 leaves one free pixel, as bottoms are inclusive. A collapsed group at y = 100
        // has its header at 100 to 159, and the next group starts at 161.
        y = group->EffectiveBottom() + 2;
    }
}

void CommentsPanel::LayoutFound() {
    int y = kListTop;
    const int cardWidth = width() - 2 * kGroupLeft;
    for (const auto& card : found_) {
        // The result is one flat list without page headers, placed from the same top as the
        // groups.
        card->rect = QRect(kGroupLeft, y, cardWidth, CardHeight(card->annotation, cardWidth));
        y = card->rect.bottom() + 2;
    }
}

void CommentsPanel::resizeEvent(QResizeEvent*) {
    // A panel squeezed to nothing keeps its last layout instead of wrapping text to a useless
    // width.
    if (width() <= 0 || height() <= 0)
        return;
    Relayout();
    LayoutFound();
}

// Runs at every show; OnInitialUpdate itself makes sure that the picture and the load are started
// only once.
void CommentsPanel::showEvent(QShowEvent*) { OnInitialUpdate(); }
