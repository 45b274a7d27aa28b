/*
 * Lays out, paints and edits the outline as rows held in content coordinates, which offset_ turns
 * into client coordinates. An edit goes to the outline first, then Relayout renews the rows and
 * the scroll bar, and onChanged reports it to the owner. A left press selects, collects or unfolds
 * rows, while navigation and dropping wait for the release. Painting also records where a row's
 * chevron and title lie, and the press handler and the rename box read those places. The raw node
 * pointers kept here refer to nodes of outline_, so they must be dropped before those nodes go.
 */
#include "panels/bookmarks/BookmarkTreeView.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>

#include "panels/bookmarks/BookmarkCommandIds.h"
#include "panels/bookmarks/SetDestinationDialog.h"
#include "base/resources/StringTable.h"
#include "base/lang/LanguageLayer.h"
#include "ui/DrawingPrimitives.h"
#include "ui/ScrollBarHelper.h"
#include "ui/ThemeManager.h"
#include "ui/kit/ItemFocus.h"
#include "ui/kit/PopupMenu.h"
#include "view/PdfView.h"

using namespace bookmark_commands;

namespace {

constexpr int kBackgroundSlot = 527;
constexpr int kHotRowSlot = 528;
constexpr int kTextSlot = 525;
constexpr int kSelectedTextSlot = 526;
constexpr int kDropSlot = 167;
constexpr int kEditFrameSlot = 33;
constexpr int kEditFillSlot = 366;
// Relayout measures titles at this size, DrawRow draws them with it and the rename box uses it
// too, so one value must serve all three for titles to fit their rows.
constexpr float kTitlePoints = 10.5f;
constexpr float kCornerDiameter = 6;
constexpr int kScrollBarWidth = 12;
constexpr int kWheelStep = 20;
constexpr int kMenuRowHeight = 32;
constexpr int kMenuWidth = 200;
constexpr int kDropLineWidth = 4;
constexpr int kDragImageAlpha = 200;

enum TreeIcon { kCollapsedChevron = 0, kExpandedChevron = 1, kBookmarkIcon = 2, kSelectedBookmarkIcon = 3 };

const QImage* TreeIcon(int n) { return ThemeManager::GetInstance()->GetBookmarkTreeIcon(n); }

// Works in device-independent pixels, so a 48 by 48 image with a pixel ratio of 2 counts as 24 by
// 24. Without an image the 24 by 24 fallback still keeps its room, and the titles stay in line.
QSize IconSize(int n) {
    const QImage* image = TreeIcon(n);
    return image ? image->deviceIndependentSize().toSize() : QSize(24, 24);
}

}  // namespace

BookmarkTreeView::BookmarkTreeView(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    // Tells Qt that paintEvent covers the whole widget itself, which is why painting starts by
    // filling the full rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
    ItemFocus::Items rows;
    rows.count = [this] { return static_cast<int>(ShownNodes().size()); };
    rows.rect = [this](int index) { return RowOnScreen(ShownNodes()[static_cast<size_t>(index)]); };
    rows.reveal = [this](int index) { EnsureVisible(ShownNodes()[static_cast<size_t>(index)]); };
    rows.menu = [this](int index) {
        ItemFocus::Click(this, RowOnScreen(ShownNodes()[static_cast<size_t>(index)]).center(), Qt::RightButton);
    };
    // Right opens a row with children, Left closes it, or goes to the row's parent.
    rows.ownKey = [this](int index, int key) {
        BookmarkTreeNode* node = ShownNodes()[static_cast<size_t>(index)];
        const bool opens = key == Qt::Key_Right;
        if (key != Qt::Key_Left && !opens)
            return false;
        // A row whose state already matches falls through: Left on a closed row or a leaf goes on
        // to the parent, while Right on an open row or a leaf does nothing but still counts as
        // handled.
        if (!node->children.empty() && node->expanded != opens) {
            node->expanded = opens;
            Relayout();
        } else if (!opens && node->parent) {
            const std::vector<BookmarkTreeNode*> shown = ShownNodes();
            keys_->SetCurrent(static_cast<int>(std::find(shown.begin(), shown.end(), node->parent) - shown.begin()));
        }
        return true;
    };
    keys_ = new ItemFocus(this, std::move(rows), Qt::StrongFocus);
}

std::vector<BookmarkTreeNode*> BookmarkTreeView::ShownNodes() const {
    std::vector<BookmarkTreeNode*> shown;
    outline_.ForEach([&shown](BookmarkTreeNode* node) { shown.push_back(node); }, true);
    return shown;
}

// Defined here because the header only forward-declares the classes held by unique_ptr, and
// deleting them needs their full types.
BookmarkTreeView::~BookmarkTreeView() = default;

void BookmarkTreeView::SetPageView(PdfView* pageView) { pageView_ = pageView; }

// Drops an open rename without committing its text. The node pointers are cleared before
// outline_.Clear, which would leave them dangling.
void BookmarkTreeView::ClearNodes() {
    if (editor_) {
        editor_->deleteLater();
        editor_ = nullptr;
    }
    hot_ = selected_ = renaming_ = context_ = dropTarget_ = nullptr;
    multi_.clear();
    dragging_ = false;
    outline_.Clear();
    offset_ = 0;
    contentHeight_ = 0;
    UpdateScrollBar();
    update();
}

// ---- Layout and painting

void BookmarkTreeView::Relayout() {
    // Stacks the shown rows from kTop downwards in content coordinates. Three rows of the minimum
    // height get the tops 12, 56 and 100 and give a contentHeight_ of 144. Rows under a closed
    // parent are not visited and keep the rectangle of an earlier layout, so a stored row means
    // something only for a shown node.
    const QSize chevron = IconSize(kCollapsedChevron);
    const QSize icon = IconSize(kBookmarkIcon);
    const QString& face = ThemeManager::GetInstance()->FaceName();
    int y = kTop;
    outline_.ForEach(
        [&](BookmarkTreeNode* node) {
            const QSize title = MeasureText(node->title, face, kTitlePoints, 0);
            const int contentWidth = chevron.width() + icon.width() + 4 + title.width() + 4;
            const int contentHeight = std::max({chevron.height(), icon.height(), title.height()});
            const int rowHeight = std::max(kMinimumRowHeight, contentHeight);
            const int left = kMargin + kIndent * node->level;
            const int right = std::max(left + contentWidth, width() - kMargin);
            node->row = QRect(QPoint(left, y), QPoint(right - 1, y + rowHeight - 1));
            y += rowHeight + kRowGap;
        },
        true);
    contentHeight_ = y;
    UpdateScrollBar();
    update();
}

QRect BookmarkTreeView::RowOnScreen(const BookmarkTreeNode* node) const {
    return node ? node->row.translated(0, offset_) : QRect();
}

BookmarkTreeNode* BookmarkTreeView::HitTest(QPoint point) const {
    BookmarkTreeNode* hit = nullptr;
    outline_.ForEach(
        [&](BookmarkTreeNode* node) {
            if (!hit && RowOnScreen(node).contains(point))
                hit = node;
        },
        true);
    return hit;
}

// Paints one row from left to right and stores the places of its chevron and title in content
// coordinates, so that they still hold after scrolling. They are renewed only when the row is
// painted. With icons 24 wide and a row starting at 12, the chevron is at 20, the icon at 48 and
// the title at 76.
void BookmarkTreeView::DrawRow(QPainter& painter, BookmarkTreeNode* node) {
    const ThemeManager& theme = *ThemeManager::GetInstance();
    const QRect row = RowOnScreen(node);
    const uint32_t fill = theme.Color(node->hot || node->marked ? kHotRowSlot : kBackgroundSlot);
    DrawRoundRect(painter, row, kCornerDiameter, 1, fill, true, fill);
    int x = row.left() + 8;
    const QSize chevron = IconSize(kCollapsedChevron);
    if (!node->children.empty()) {
        const QImage* image = TreeIcon(node->expanded ? kExpandedChevron : kCollapsedChevron);
        const QRect box(x, row.top() + (row.height() - chevron.height()) / 2, chevron.width(), chevron.height());
        if (image)
            painter.drawImage(box, *image);
        // The click area is 2 pixels larger than the image on each side.
        node->chevron = box.translated(0, -offset_).adjusted(-2, -2, 2, 2);
    } else {
        node->chevron = QRect();
    }
    x += chevron.width() + 4;
    const QImage* icon = TreeIcon(node->selected ? kSelectedBookmarkIcon : kBookmarkIcon);
    const QSize iconSize = IconSize(kBookmarkIcon);
    if (icon)
        painter.drawImage(
            QRect(x, row.top() + (row.height() - iconSize.height()) / 2, iconSize.width(), iconSize.height()), *icon);
    x += iconSize.width() + 4;
    node->text = QRect(QPoint(x, row.top()), QPoint(row.right() - kMargin, row.bottom())).translated(0, -offset_);
    TextBoxFormat format;
    DrawTextInRect(painter, node->title, QRectF(x, row.top(), row.right() - x, row.height()), format,
                   theme.Color(node->selected ? kSelectedTextSlot : kTextSlot), theme.FaceName(), kTitlePoints, 0);
}

void BookmarkTreeView::paintEvent(QPaintEvent*) {
    const ThemeManager& theme = *ThemeManager::GetInstance();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), QColor::fromRgba(theme.Color(kBackgroundSlot)));
    outline_.ForEach(
        [&](BookmarkTreeNode* node) {
            if (RowOnScreen(node).intersects(rect()))
                DrawRow(painter, node);
        },
        true);
    if (dragging_) {
        const uint32_t color = theme.Color(kDropSlot);
        // AfterTarget and AfterLast draw the line under their target row. BeforeFirst has no
        // target and draws it above the first row.
        if (dropTarget_ && dropPlace_ != DropPlace::BeforeFirst) {
            const QRect row = RowOnScreen(dropTarget_);
            DrawRoundCapLine(painter, color, kDropLineWidth, row.left(), row.bottom() - 1, row.right(),
                             row.bottom() - 1);
        } else if (!outline_.TopLevel().empty()) {
            const QRect first = RowOnScreen(outline_.TopLevel().front().get());
            DrawRoundCapLine(painter, color, kDropLineWidth, first.left(), first.top() - 2, width() - kMargin,
                             first.top() - 2);
        }
        const BookmarkTreeNode* dragged = multi_.empty() ? selected_ : multi_.front();
        if (dragged) {
            painter.setOpacity(kDragImageAlpha / 255.0);
            painter.fillRect(RowOnScreen(dragged).translated(currentPoint_ - pressPoint_), QColor::fromRgba(color));
            painter.setOpacity(1.0);
        }
    }
    if (editor_) {
        const QRect frame = editor_->geometry().adjusted(-2, -2, 2, 2);
        DrawRoundRect(painter, frame, kCornerDiameter, 1, theme.Color(kEditFrameSlot), true,
                      theme.Color(kEditFillSlot));
    }
    if (scrollBar_)
        scrollBar_->Draw(painter);
    keys_->PaintFrame(painter);
}

// ---- Scrolling

void BookmarkTreeView::ScrollTo(int offset) {
    // The offset runs from the widget's height minus the content's height up to 0. With a height
    // of 300 and content of 500, -250 becomes -200 and 20 becomes 0. Content shorter than the
    // widget makes the lower bound positive, and the outer min turns that into 0.
    const int clamped = std::min(0, std::max(height() - contentHeight_, offset));
    // The edit box is a child widget placed in client coordinates, so it has to be moved along by
    // hand. offset_ must still hold the old value here.
    if (editor_)
        editor_->move(editor_->pos() + QPoint(0, clamped - offset_));
    offset_ = clamped;
    UpdateScrollBar();
    update();
}

void BookmarkTreeView::UpdateScrollBar() {
    if (height() >= contentHeight_) {
        scrollBar_.reset();
        return;
    }
    if (!scrollBar_) {
        scrollBar_ = std::make_unique<ScrollBarHelper>(this, ScrollBarHelper::kVertical);
        connect(scrollBar_.get(), &ScrollBarHelper::Scroll, this, [this](int, int code, int position) {
            switch (code) {
            case ScrollBarHelper::kLineUp: ScrollTo(offset_ + kWheelStep); break;
            case ScrollBarHelper::kPageUp: ScrollTo(offset_ + height()); break;
            case ScrollBarHelper::kPageDown: ScrollTo(offset_ - height()); break;
            case ScrollBarHelper::kThumbTrack: ScrollTo(-position); break;
            default: break;
            }
        });
    }
    scrollBar_->track = QRect(width() - kScrollBarWidth, 0, kScrollBarWidth, height());
    scrollBar_->SetRange(0, contentHeight_, height() + 1);
    scrollBar_->SetPos(-offset_);
}

// Scrolls just far enough: a row above the view ends up 4 pixels below the top, one below it ends
// on the last pixel line. With a height of 300, an offset of -10 and a row bottom at 340, the new
// offset is -51 and the bottom lands at 299.
void BookmarkTreeView::EnsureVisible(const BookmarkTreeNode* node) {
    const QRect row = RowOnScreen(node);
    if (row.isEmpty() || rect().contains(row))
        return;
    if (row.top() < 0)
        ScrollTo(offset_ - row.top() + 4);
    else if (row.bottom() > height())
        ScrollTo(offset_ + height() - row.bottom() - 1);
}

void BookmarkTreeView::wheelEvent(QWheelEvent* event) {
    ScrollTo(offset_ + event->angleDelta().y() / 120 * kWheelStep);
    event->accept();
}

void BookmarkTreeView::resizeEvent(QResizeEvent*) {
    // Row widths depend on the widget's width, so the layout comes first. ScrollTo then fits the
    // old offset to the new height.
    Relayout();
    ScrollTo(offset_);
}

// ---- Selection and the mouse

void BookmarkTreeView::ClearMultiSelection() {
    for (BookmarkTreeNode* node : multi_)
        node->marked = false;
    multi_.clear();
    update();
}

void BookmarkTreeView::Select(BookmarkTreeNode* node) {
    if (selected_)
        selected_->selected = false;
    selected_ = node;
    if (selected_)
        selected_->selected = true;
    update();
}

void BookmarkTreeView::Navigate() {
    if (selected_ && selected_->bookmark && onNavigate)
        onNavigate(selected_->bookmark.get());
    if (onSelectionChanged)
        onSelectionChanged(selected_ && selected_->bookmark);
}

void BookmarkTreeView::mousePressEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    setFocus(Qt::MouseFocusReason);
    // A press commits an open rename before it can act on another row.
    FinishRenaming();
    if (event->button() == Qt::RightButton) {
        // While the menu is open, context_ makes OnCommand work on the row under the pointer
        // without touching the selection. It has to stay set until the command has run.
        context_ = HitTest(point);
        if (!context_)
            return;
        PopupMenu menu(this);
        menu.itemHeight = kMenuRowHeight;
        menu.minimumWidth = kMenuWidth;
        FillBookmarkItemMenu(menu);
        const QPoint global = mapToGlobal(point);
        if (const int chosen = menu.TrackPopup(0, global.x(), global.y()))
            OnCommand(chosen);
        context_ = nullptr;
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    pressPoint_ = currentPoint_ = point;
    leftDown_ = true;
    // The scroll bar lies over the rows, so it gets the press first. leftDown_ is taken back so
    // that moving the thumb cannot start a row drag.
    if (scrollBar_ && scrollBar_->OnLButtonDown(point.x(), point.y())) {
        leftDown_ = false;
        return;
    }
    BookmarkTreeNode* node = HitTest(point);
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    if (node && ctrl) {
        const auto member = std::find(multi_.begin(), multi_.end(), node);
        if (member != multi_.end()) {
            multi_.erase(member);
            // The first row collected may be at any level; after that only top-level rows can
            // join.
            node->marked = false;
        } else if (multi_.empty() || node->level == 0) {
            multi_.push_back(node);
            node->marked = true;
        }
        update();
        return;
    }
    if (node) {
        if (!multi_.empty()) {
            // A press on a collected row keeps the set, so that it can be dragged as a whole. If
            // no drag follows, the release clears it.
            if (std::find(multi_.begin(), multi_.end(), node) != multi_.end())
                return;
            ClearMultiSelection();
        }
        if (node->chevron.translated(0, offset_).contains(point)) {
            node->expanded = !node->expanded;
            Relayout();
            return;
        }
        if (node != selected_)
            Select(node);
        return;
    }
    if (selected_) {
        // The row loses its look but stays the reference of the commands.
        selected_->selected = false;
        update();
    } else {
        ClearMultiSelection();
    }
}

// Chooses where a drop would go. Over a row, that row is the target. Off the rows, a pointer at or
// above the first row's top means the front, with no target. Otherwise the target is the first
// top-level row that starts below the pointer, or the last top-level row when none does.
void BookmarkTreeView::UpdateDropTarget(QPoint point) {
    dropPlace_ = DropPlace::AfterTarget;
    dropTarget_ = HitTest(point);
    if (dropTarget_ || outline_.TopLevel().empty())
        return;
    const auto& top = outline_.TopLevel();
    if (point.y() <= RowOnScreen(top.front().get()).top()) {
        dropPlace_ = DropPlace::BeforeFirst;
        return;
    }
    for (const auto& node : top) {
        if (RowOnScreen(node.get()).top() > point.y()) {
            dropTarget_ = node.get();
            return;
        }
    }
    dropPlace_ = DropPlace::AfterLast;
    dropTarget_ = top.back().get();
}

void BookmarkTreeView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    currentPoint_ = point;
    if (scrollBar_ && scrollBar_->OnMouseMove(event->buttons() & Qt::LeftButton, point.x(), point.y()))
        return;
    BookmarkTreeNode* node = HitTest(point);
    if (node != hot_) {
        if (hot_)
            hot_->hot = false;
        hot_ = node;
        if (hot_)
            hot_->hot = true;
        update();
    }
    if (!leftDown_ || !(event->buttons() & Qt::LeftButton) || (multi_.empty() && !selected_))
        return;
    // A drag starts once the pointer is 8 pixels from the press on either axis: from (100, 50), a
    // move to (105, 55) does nothing and one to (108, 50) starts it. After that the distance no
    // longer matters.
    if (!dragging_ && std::abs(point.x() - pressPoint_.x()) < kDragThreshold &&
        std::abs(point.y() - pressPoint_.y()) < kDragThreshold)
        return;
    if (multi_.empty() && selected_ != renaming_)
        multi_.push_back(selected_);
    UpdateDropTarget(point);
    dragging_ = true;
    update();
}

void BookmarkTreeView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint point = event->position().toPoint();
    leftDown_ = false;
    if (scrollBar_ && scrollBar_->OnLButtonUp(point.x(), point.y()))
        return;
    if (dragging_) {
        dragging_ = false;
        Drop();
        if (selected_ && selected_->bookmark)
            Navigate();
        update();
        return;
    }
    if ((event->modifiers() & Qt::ControlModifier) || multi_.empty()) {
        // The release must be on the selected row too, so sliding off it before letting go cancels
        // the navigation.
        if (selected_ && HitTest(point) == selected_)
            Navigate();
        else if (!selected_ && onSelectionChanged)
            onSelectionChanged(false);
        return;
    }
    ClearMultiSelection();
}

void BookmarkTreeView::Drop() {
    std::vector<BookmarkTreeNode*> moving = multi_;
    for (BookmarkTreeNode* node : moving)
        node->marked = false;
    multi_.clear();
    BookmarkTreeNode* target = dropPlace_ == DropPlace::BeforeFirst ? nullptr : dropTarget_;
    dropTarget_ = nullptr;
    // When Move returns false the owner is not told of a change, so the document is not marked
    // modified.
    if (!outline_.Move(moving, target)) {
        Relayout();
        return;
    }
    Changed();
    Relayout();
}

void BookmarkTreeView::leaveEvent(QEvent*) {
    if (hot_) {
        hot_->hot = false;
        hot_ = nullptr;
        update();
    }
}

void BookmarkTreeView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Delete && !multi_.empty()) {
        DeleteSelection();
        return;
    }
    QWidget::keyPressEvent(event);
}

// ---- Commands

void BookmarkTreeView::Changed() {
    if (onChanged)
        onChanged();
}

// Takes the place the page view shows now: left, top and zoom go into coordinates 1 to 3. Without
// a page view the result is page 0 with zeros.
PDSDK_Destination BookmarkTreeView::CurrentViewDestination() const {
    PDSDK_Destination destination{0, kFitXYZ, 0, 0, 0, 0};
    if (pageView_) {
        int page = 0;
        const PagePosition position = pageView_->GetCurrentPosition(&page);
        destination.pageIndex = page;
        destination.coordinate1 = position.left;
        destination.coordinate2 = position.top;
        destination.coordinate3 = position.zoom;
    }
    return destination;
}

void BookmarkTreeView::OnCommand(int id) {
    // The row under an open item menu goes before the selected one. Both may be null: Add and Set
    // Destination still run then, while Add Child does nothing.
    BookmarkTreeNode* reference = context_ ? context_ : selected_;
    switch (id) {
    case kAdd:
    case kAddButton: {
        const QString title = LoadLangString(strings::kUntitled);
        BookmarkTreeNode* node = outline_.AddBookmarkAfter(reference, title, CurrentViewDestination());
        Changed();
        // The new node has no row until it is laid out, and both the scrolling and the place of
        // the edit box are taken from that row.
        Relayout();
        EnsureVisible(node);
        context_ = nullptr;
        StartRenaming(node);
        break;
    }
    case kAddChild:
        if (reference) {
            BookmarkTreeNode* node =
                outline_.AddChild(reference, LoadLangString(strings::kUntitled), CurrentViewDestination());
            Changed();
            Relayout();
            EnsureVisible(node);
            StartRenaming(node);
        }
        context_ = nullptr;
        break;
    case kRename:
    case kRenameButton: StartRenaming(renaming_ ? renaming_ : reference); break;
    case kDelete:
    case kDeleteButton:
        // Collected rows go first; the reference row is deleted only when there are none.
        if (multi_.empty() && reference)
            multi_.push_back(reference);
        DeleteSelection();
        context_ = nullptr;
        break;
    case kSetDestination:
        if (pageView_) {
            if (!destinationPrompt_)
                destinationPrompt_ = std::make_unique<SetDestinationDialog>(
                    pageView_, DestinationPromptCalls{[this](const PDSDK_Destination& place) {
                                                          SetSelectedDestination(place.pageIndex, place.coordinate3,
                                                                                 place.coordinate1, place.coordinate2);
                                                      },
                                                      {}});
            destinationPrompt_->show();
            destinationPrompt_->raise();
            destinationPrompt_->CentreOver(pageView_);
        }
        context_ = nullptr;
        break;
    default: break;
    }
}

// Zoom comes before left and top in the arguments but after them in the destination: page 2, zoom
// 1.5, left 50 and top 700 become {2, kFitXYZ, 50, 700, 1.5, 0}.
void BookmarkTreeView::SetSelectedDestination(int page, float zoom, float left, float top) {
    if (!selected_ || !selected_->bookmark)
        return;
    outline_.SetDestination(selected_, PDSDK_Destination{page, kFitXYZ, left, top, zoom, 0});
    Changed();
}

void BookmarkTreeView::StartRenaming(BookmarkTreeNode* node) {
    if (!node)
        return;
    // Scrolling has to come first, since the box is placed from the row's position on screen.
    EnsureVisible(node);
    if (!editor_) {
        editor_ = new QLineEdit(this);
        editor_->setFrame(false);
        editor_->setFont(MakeUiFont(ThemeManager::GetInstance()->FaceName(), kTitlePoints, 0));
        connect(editor_, &QLineEdit::returnPressed, this, [this] { FinishRenaming(); });
        // The delay lets the line edit finish its own event first. Enter emits both signals, and
        // the later call then finds no rename open and returns.
        connect(editor_, &QLineEdit::editingFinished, this,
                [this] { QTimer::singleShot(10, this, [this] { FinishRenaming(); }); });
    }
    update();
    const QRect row = RowOnScreen(node);
    // A row that has not been painted yet has no title rectangle, so the box starts 60 pixels into
    // the row instead.
    const int left = node->text.isEmpty() ? row.left() + 60 : node->text.left();
    const int right = std::min(row.right() - kMargin, width() - kMargin);
    editor_->setGeometry(left, row.top() + (row.height() - 26) / 2, std::max(right - left, 40), 26);
    editor_->setText(node->title);
    editor_->show();
    editor_->setFocus();
    editor_->selectAll();
    renaming_ = node;
    node->marked = true;
    update();
}

void BookmarkTreeView::FinishRenaming() {
    if (!editor_ || !renaming_)
        return;
    BookmarkTreeNode* node = renaming_;
    const QString text = editor_->text();
    QLineEdit* editor = editor_;
    // The member is nulled before hide, because hiding takes the focus away and can bring another
    // call here, which then stops at the first check. The box is freed with deleteLater since this
    // may be running inside one of its own signals.
    editor_ = nullptr;
    editor->hide();
    editor->deleteLater();
    renaming_ = nullptr;
    context_ = nullptr;
    node->marked = false;
    // A new title can change the row's size, so the rows are laid out again.
    if (outline_.Rename(node, text)) {
        Relayout();
        Changed();
    }
    update();
}

// Clears the hover, selected, renaming and context pointers if their node is a removed row or lies
// below one. It must run before outline_.Remove, because IsWithin still needs the nodes.
void BookmarkTreeView::ForgetReferencesInto(const std::vector<BookmarkTreeNode*>& removed) {
    const auto gone = [&](const BookmarkTreeNode* node) {
        return node && std::any_of(removed.begin(), removed.end(),
                                   [&](const BookmarkTreeNode* root) { return BookmarkOutline::IsWithin(node, root); });
    };
    if (gone(hot_))
        hot_ = nullptr;
    if (gone(selected_))
        selected_ = nullptr;
    if (gone(renaming_))
        renaming_ = nullptr;
    if (gone(context_))
        context_ = nullptr;
}

void BookmarkTreeView::DeleteSelection() {
    if (multi_.empty())
        return;
    const std::vector<BookmarkTreeNode*> removed = multi_;
    multi_.clear();
    ForgetReferencesInto(removed);
    outline_.Remove(removed);
    Relayout();
    // Reported only when the selected row was among those removed, or none was selected; a
    // surviving selection keeps its buttons.
    if (!selected_ && onSelectionChanged)
        onSelectionChanged(false);
    Changed();
}

// The chosen id comes back through OnCommand. An id must not be 0, which the tree's popup code
// takes as no choice.
void FillBookmarkItemMenu(PopupMenu& menu) {
    menu.AppendItem("Delete", kDelete);
    menu.AppendItem("Rename", kRename);
    menu.AppendItem("Add bookmark", kAdd);
    menu.AppendItem("Add Child", kAddChild);
    menu.AppendItem("Set Destination", kSetDestination);
}
