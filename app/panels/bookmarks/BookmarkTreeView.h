// BookmarkTreeView: the bookmarks panel's owner-drawn tree. One row per bookmark (chevron,
// icon, title), children indented; a click selects a row and goes to its destination,
// Ctrl-clicks collect top-level rows, dragging moves the selected rows behind the row under
// the pointer, and the item menu adds, adds children, renames, deletes and sets destinations.
// Every edit goes through the BookmarkOutline, which keeps the document's outline in step.
#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

#include "panels/bookmarks/BookmarkOutline.h"

class ItemFocus;
class PdfView;
class PopupMenu;
class ScrollBarHelper;
class QLineEdit;
class SetDestinationDialog;

class BookmarkTreeView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTop = 12;
    static constexpr int kIndent = 20;
    static constexpr int kMargin = 12;
    static constexpr int kRowGap = 4;
    static constexpr int kMinimumRowHeight = 40;
    static constexpr int kDragThreshold = 8;

    explicit BookmarkTreeView(QWidget* parent);
    ~BookmarkTreeView() override;

    BookmarkOutline& Outline() { return outline_; }
    // Where new bookmarks point and the destination prompt reads its place from; may be null.
    void SetPageView(PdfView* pageView);

    // Told when a click (or a drop) ends on the selected bookmark: go to its destination.
    std::function<void(IPDF_Bookmark*)> onNavigate;
    // Told whether a bookmark is selected now.
    std::function<void(bool)> onSelectionChanged;
    // Told after every change of the outline.
    std::function<void()> onChanged;

    // Forgets every node (and the loaded outline).
    void ClearNodes();
    void Relayout();
    // Runs an item command on the context row, else the selected row.
    void OnCommand(int id);
    // Writes the destination into the selected bookmark (the prompt's OK).
    void SetSelectedDestination(int page, float zoom, float left, float top);

    BookmarkTreeNode* SelectedNode() const { return selected_; }
    BookmarkTreeNode* RenamingNode() const { return renaming_; }
    const std::vector<BookmarkTreeNode*>& MultiSelection() const { return multi_; }
    // The node whose row holds the client point; null when none.
    BookmarkTreeNode* HitTest(QPoint point) const;
    // Where a node's row is on screen now, in client coordinates.
    QRect RowOnScreen(const BookmarkTreeNode* node) const;
    // The rows shown, in display order: the children of expanded rows only.
    std::vector<BookmarkTreeNode*> ShownNodes() const;
    // Finishes renaming: the edit box's text becomes the title.
    void FinishRenaming();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    enum class DropPlace { AfterTarget, BeforeFirst, AfterLast };

    void DrawRow(QPainter& painter, BookmarkTreeNode* node);
    void ClearMultiSelection();
    void Select(BookmarkTreeNode* node);
    void Navigate();
    void UpdateDropTarget(QPoint point);
    void Drop();
    void StartRenaming(BookmarkTreeNode* node);
    void DeleteSelection();
    void EnsureVisible(const BookmarkTreeNode* node);
    void ScrollTo(int offset);
    void UpdateScrollBar();
    void ForgetReferencesInto(const std::vector<BookmarkTreeNode*>& removed);
    PDSDK_Destination CurrentViewDestination() const;
    void Changed();

    BookmarkOutline outline_;
    QPointer<PdfView> pageView_;
    BookmarkTreeNode* hot_ = nullptr;
    BookmarkTreeNode* selected_ = nullptr;
    BookmarkTreeNode* renaming_ = nullptr;
    BookmarkTreeNode* context_ = nullptr;
    std::vector<BookmarkTreeNode*> multi_;
    int offset_ = 0;  // 0 or negative: content y + offset = client y
    int contentHeight_ = 0;
    bool dragging_ = false;
    BookmarkTreeNode* dropTarget_ = nullptr;
    DropPlace dropPlace_ = DropPlace::AfterTarget;
    QPoint pressPoint_;
    QPoint currentPoint_;
    bool leftDown_ = false;
    QLineEdit* editor_ = nullptr;
    std::unique_ptr<SetDestinationDialog> destinationPrompt_;
    std::unique_ptr<ScrollBarHelper> scrollBar_;
    ItemFocus* keys_ = nullptr;
};

// The bookmark item menu, as the tree's context menu and the header's Options button show it.
void FillBookmarkItemMenu(PopupMenu& menu);
