// CommentsPanel: the Comments panel's view. It lists the annotations of the document
// as cards grouped by page: a page header with a chevron that collapses the group, then one
// card per annotation with its type picture, author and date, its text and, under the
// pointer, a delete button. A click on a card selects the annotation and shows it in the page
// view. The list fills itself one page per timer tick the first time it is shown, follows
// the annotations the page view adds, removes and changes, drops the ones the engine took off
// their page by any other road before it reads its cards again, empties itself when pages of its
// document are inserted, deleted, replaced or moved (and fills again when shown next) and
// rebuilds itself when a page of its document is rotated or resized. It scrolls with the
// wheel and the keys. UI thread only.
#pragma once

#include <QBasicTimer>
#include <QByteArray>
#include <QFont>
#include <QImage>
#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

#include "panels/comments/CommentCards.h"
#include "base/host/Listeners.h"

class AppHostCore;
class PdfView;
class CommentFilePrompts;
class CommentPanelHeader;
class IPDF_Annot;
class IPDF_AnnotList;
class PageViewItem;
class DocumentInterface;

class CommentsPanel : public QWidget, public PageOperationListener {
    Q_OBJECT
public:
    static constexpr int kGroupLeft = 6;
    static constexpr int kListTop = 12;
    static constexpr int kCardInset = 12;
    static constexpr int kTextTop = 48;
    static constexpr int kCardExtra = 48 + 25;
    static constexpr int kDeleteBoxHeight = 24;
    static constexpr int kPictureTop = 24;
    static constexpr int kLineStep = 10;

    // The document, the host and the page view must outlive the view; the page view may be
    // null. Registers the view as a page-operation listener of the host.
    CommentsPanel(DocumentInterface* document, AppHostCore& host, PdfView* pageView, QWidget* parent);
    ~CommentsPanel() override;

    void SetHeader(CommentPanelHeader* header) { header_ = header; }

    // Starts filling the list, one page per timer tick, unless it holds cards or is filling.
    void OnInitialUpdate();
    // An annotation came onto a page.
    void AddAnnot(int page, IPDF_Annot* annotation);
    // An annotation is about to leave its page.
    void RemoveAnnot(int page, IPDF_Annot* annotation);
    // Some annotation's contents changed: the cards are measured again.
    void Refresh();
    // Reads every page again at once (after the document was saved or reloaded).
    void Reload();
    // Empties the list and stops filling it; it fills again when shown next.
    void Clear();
    // Shows only the cards whose text holds the search text; an empty text shows all.
    void Search(const QString& text);
    void ClearSearch();
    void ExpandAll(bool expand);
    // The cards of each page by date, newest first, or again in the page's order.
    void ToggleSortByDate();
    bool IsSortedByDate() const { return sortByDate_; }
    // Writes every comment of the document, with its pop-up note, to a file the user picks.
    void ExportComments();
    // Adds the comments of a file the user picks to their pages, as one undo step.
    void ImportComments();
    // Where export and import ask; dialogs unless a test sets its own.
    void SetFilePrompts(std::unique_ptr<CommentFilePrompts> prompts);

    int GroupCount() const { return static_cast<int>(groups_.size()); }
    const CommentPageGroup& Group(int index) const { return *groups_.at(static_cast<std::size_t>(index)); }
    // The cards of the search result, in page order; empty without a search.
    const std::vector<std::unique_ptr<CommentCard>>& FoundCards() const { return found_; }
    bool IsSearching() const { return searching_; }
    bool IsLoading() const { return loadTimer_.isActive(); }
    int Offset() const { return searching_ ? foundOffset_ : offset_; }
    const CommentCard* SelectedCard() const { return searching_ ? foundSelected_ : selected_; }
    // The card's delete button and a group's chevron box, in client coordinates.
    QRect DeleteBoxRect(const CommentCard& card) const;
    QRect ChevronRect(const CommentPageGroup& group) const;
    // Where the empty list shows its picture and its text.
    QRect PictureRect() const;
    QRect EmptyTextRect() const;

    // PageOperationListener
    void OnBeforeInsertPages(DocumentInterface*, int, int) override {}
    void OnAfterInsertPages(DocumentInterface* document, int, int) override { ClearFor(document); }
    void OnBeforeDeletePages(DocumentInterface*, int, int) override {}
    void OnAfterDeletePages(DocumentInterface* document, int, int) override { ClearFor(document); }
    void OnBeforeReplacePages(DocumentInterface*, int, IPDF_Document*, const PageIndexArray&) override {}
    void OnAfterReplacePages(DocumentInterface* document, int, IPDF_Document*, const PageIndexArray&) override {
        ClearFor(document);
    }
    void OnBeforeMovePage(DocumentInterface*, int, int) override {}
    void OnAfterMovePage(DocumentInterface* document, int, int) override { ClearFor(document); }
    void OnBeforeRotatePage(DocumentInterface*, int, int) override {}
    void OnAfterRotatePage(DocumentInterface* document, int, int) override { RebuildFor(document); }
    void OnBeforeSetPageBoxes(DocumentInterface*, int, const PageRect*, const PageRect*) override {}
    void OnAfterSetPageBoxes(DocumentInterface* document, int, const PageRect*, const PageRect*) override {
        RebuildFor(document);
    }
    void OnBeforeExtractPages(DocumentInterface*, const PageIndexArray&, IPDF_Document*) override {}
    void OnAfterExtractPages(DocumentInterface*, const PageIndexArray&, IPDF_Document*) override {}
    void OnListenerPageEvent(DocumentInterface*, intptr_t, intptr_t) override {}
    void RebuildAndRelayout(DocumentInterface*, intptr_t, intptr_t) override {}
    void OnBeforeMovePages(DocumentInterface*, int, const PageIndexArray&) override {}
    void OnAfterMovePages(DocumentInterface* document, int, const PageIndexArray&) override { ClearFor(document); }
    void OnListenerPageQuery(DocumentInterface*, intptr_t, intptr_t, intptr_t, intptr_t) override {}

protected:
    // Before the cards are read for any event, the ones whose annotation the engine took off
    // its page (a redaction, an undo, a plugin, a page reloaded) are dropped.
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    using CardList = std::vector<std::unique_ptr<CommentCard>>;
    struct Hit {
        CommentCard* card = nullptr;
        int page = -1;
    };

    // The page view's item of the page and its annotation list; null without a page.
    PageViewItem* PageItemOf(int page) const;
    IPDF_AnnotList* AnnotListOf(int page) const;
    std::unique_ptr<CommentPageGroup> MakeGroup(int page) const;
    std::unique_ptr<CommentCard> MakeCard(IPDF_Annot* annotation) const;
    void AddPageGroup(int page);
    void LoadAll();
    void Rebuild();
    void ClearFor(DocumentInterface* document);
    void RebuildFor(DocumentInterface* document);
    void FreeGroups();
    // Whether a card holds an annotation that is no longer in its page's list.
    bool HoldsLeftAnnotation() const;
    // Reads the pages again when a card's annotation left its page, whoever removed it.
    void FollowEngine();
    // Follows the engine, then places the groups and cards.
    void Relayout();
    void LayoutFound();
    // The card's height for the width of its group.
    int CardHeight(IPDF_Annot* annotation, int width) const;
    void RemoveCard(int page, IPDF_Annot* annotation);
    void ForgetCardReferences(const CommentCard* card);
    void EnableHeaderButtons();
    void SortCards(std::vector<IPDF_Annot*>& annotations) const;
    // The document's comments as an annotation container, each marked with its page; empty
    // without comments.
    QByteArray SerializeComments() const;
    // Adds the container's comments whose page is in the document; the number added.
    int AddComments(const QByteArray& container);
    CommentFilePrompts& FilePrompts();

    Hit HitTest(QPoint point) const;
    CommentPageGroup* ChevronAt(QPoint point) const;
    // Where the list shows the card: moved by the offset of its list.
    QRect Shown(const QRect& rect) const;
    void OnCardClicked(CommentCard* card, int page);
    void OnDeleteClicked(CommentCard* card, int page);
    void SelectAndShow(IPDF_Annot* annotation, int page);
    void ToggleGroup(CommentPageGroup& group);
    // The lowest bottom of the list that shows now (the groups, or the search result).
    int ContentBottom() const;
    void ScrollTo(int offset);

    void PaintGroup(QPainter& painter, const CommentPageGroup& group) const;
    void PaintCard(QPainter& painter, const CommentCard& card) const;
    void PaintEmpty(QPainter& painter);

    DocumentInterface* document_;
    AppHostCore& host_;
    PdfView* pageView_;
    CommentPanelHeader* header_ = nullptr;
    std::vector<std::unique_ptr<CommentPageGroup>> groups_;
    CardList found_;
    bool searching_ = false;
    QString searchText_;
    QFont boldFont_;
    QFont normalFont_;
    int offset_ = 0;
    int foundOffset_ = 0;
    CommentCard* hovered_ = nullptr;
    CommentCard* selected_ = nullptr;
    CommentCard* foundHovered_ = nullptr;
    CommentCard* foundSelected_ = nullptr;
    QImage picture_;
    QBasicTimer loadTimer_;
    bool loadStarted_ = false;
    int nextPage_ = -1;
    bool rebuilding_ = false;
    bool sortByDate_ = false;
    std::unique_ptr<CommentFilePrompts> filePrompts_;
};
