/*
 * Draws the comment panel's header and turns its input into calls on the panel. Button clicks,
 * menu items and Enter in the search box all meet in OnCommand, which does nothing until SetView
 * has supplied a panel. The search field is put together from a frameless edit widget and a clear
 * mark painted by the header, with one frame around both. resizeEvent computes clearMark_, and the
 * frame, the painting and the mouse handling all derive from that rectangle.
 */
#include "panels/comments/CommentPanelHeader.h"

#include <QMouseEvent>
#include <QPainter>

#include "panels/comments/CommentsPanel.h"
#include "panels/comments/CommentCommandIds.h"
#include "base/resources/StringTable.h"
#include "base/lang/LanguageLayer.h"
#include "ui/DrawingPrimitives.h"
#include "ui/ThemeManager.h"
#include "ui/kit/SkinnedEdit.h"
#include "ui/kit/PopupMenu.h"

using namespace comment_commands;

namespace {

// The search field keeps this much room to the panel's edges on both sides.
constexpr int kSearchLeft = 16;
// Room between the field's frame and the text typed in it.
constexpr int kSearchTextInset = 8;
// The clear mark: a square box at the field's right end, its cross this wide.
constexpr int kClearMarkCross = 8;
constexpr int kClearMarkSlot = 208;
constexpr int kClearMarkHotSlot = 200;
constexpr int kSearchFrameSlot = 388;
constexpr int kSearchFrameHotSlot = 389;
constexpr float kSearchFrameCorner = 6;
constexpr float kSearchPoints = 10.5f;

// Pictures of the comment panel's icon set.
constexpr NavPanelContainer::RowButton kButtons[] = {
    {kOptions, strings::kPanelOptions, 1, 0},
    {kSort, strings::kSortComments, 2, 3},
    {kExpandAll, strings::kExpandAllComments, 4, 5},
    {kCollapseAll, strings::kCollapseAllComments, 6, 7},
};

}  // namespace

CommentPanelHeader::CommentPanelHeader(const QString& title, QWidget* parent)
    : NavPanelContainer(title, parent), searchBox_(new SkinnedEdit(this)) {
    ThemeManager& theme = *ThemeManager::GetInstance();
    SetRowTop(kCommentRowTop);
    MakeRow(kButtons, [&theme](int n) { return theme.GetCommentPanelIcon(n); });
    searchBox_->SetPlaceholder(LoadLangString(strings::kSearchComment));
    // The edit's own frame is off because paintEvent draws one that also takes in the clear mark.
    searchBox_->SetEdgeFrame(false);
    searchBox_->setFont(MakeUiFont(theme.FaceName(), kSearchPoints, kFontRegular));
    connect(searchBox_, &QLineEdit::returnPressed, this, [this] { OnCommand(kSearch); });
    // The panel starts without comments; it enables the buttons once it has a page group.
    EnableItemButtons(0);
}

void CommentPanelHeader::EnableItemButtons(int enable) {
    // Options is left out so that comments can still be imported into an empty list.
    for (const int id : {kSort, kExpandAll, kCollapseAll})
        Row()->SetEnabled(id, enable != 0);
    update();
}

void CommentPanelHeader::OnCommand(int id) {
    if (!view_)
        return;
    switch (id) {
    case kSearch: view_->Search(searchBox_->text()); break;
    case kExpandAll: view_->ExpandAll(true); break;
    case kCollapseAll: view_->ExpandAll(false); break;
    case kSort: view_->ToggleSortByDate(); break;
    case kImportAnnotations: view_->ImportComments(); break;
    case kExportAnnotations: view_->ExportComments(); break;
    // Ids without an action on the panel, such as kOptions, are ignored here.
    default: break;
    }
}

void CommentPanelHeader::FillButtonMenu(int, PopupMenu& menu) {
    // Both ids come back through OnCommand when an item is chosen.
    menu.AppendItem("Import annotation", kImportAnnotations);
    menu.AppendItem("Export annotation", kExportAnnotations);
}

QRect CommentPanelHeader::SearchFrame() const {
    // In a panel 300 wide the clear mark covers 252 to 283 across and 67 to 98 down, so the grown
    // frame runs from 14 to 285 and from 65 to 100.
    return QRect(QPoint(kSearchLeft, kSearchTop), clearMark_.bottomRight()).adjusted(-2, -2, 2, 2);
}

void CommentPanelHeader::resizeEvent(QResizeEvent* event) {
    NavPanelContainer::resizeEvent(event);
    const int w = width();
    clearMark_ = QRect(w - kSearchLeft - kSearchHeight, kSearchTop, kSearchHeight, kSearchHeight);
    const int textLeft = kSearchLeft + kSearchTextInset;
    // At a width of 300 the text gets 252 - 24 = 228 pixels. Below a width of 72 the difference
    // would turn negative, hence the clamp to 0.
    searchBox_->setGeometry(textLeft, kSearchTop, std::max(clearMark_.left() - textLeft, 0), kSearchHeight);
}

void CommentPanelHeader::paintEvent(QPaintEvent* event) {
    NavPanelContainer::paintEvent(event);
    const ThemeManager& theme = *ThemeManager::GetInstance();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The frame holds the search box and the clear mark as one field.
    const uint32_t frameColor = theme.Color(searchFrameHot_ ? kSearchFrameHotSlot : kSearchFrameSlot);
    // Filled with the edit's background colour, so the inset left of the text and the area under
    // the mark look like part of the edit.
    DrawRoundRect(painter, SearchFrame(), kSearchFrameCorner, 1, frameColor, true, searchBox_->BackgroundColor());
    const QRect mark(clearMark_.center() - QPoint(kClearMarkCross / 2, kClearMarkCross / 2),
                     QSize(kClearMarkCross, kClearMarkCross));
    const uint32_t markColor = theme.Color(clearMarkHot_ ? kClearMarkHotSlot : kClearMarkSlot);
    DrawRoundCapLine(painter, markColor, 2, mark.left(), mark.top(), mark.right(), mark.bottom());
    DrawRoundCapLine(painter, markColor, 2, mark.right(), mark.top(), mark.left(), mark.bottom());
}

void CommentPanelHeader::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (clearMark_.contains(point)) {
        // Repaints only when the state changes, as moves arrive continuously. Returning here keeps
        // the base class from handling moves over the mark.
        if (!clearMarkHot_) {
            clearMarkHot_ = true;
            update(clearMark_);
        }
        return;
    }
    if (clearMarkHot_) {
        clearMarkHot_ = false;
        update(clearMark_);
        return;
    }
    NavPanelContainer::mouseMoveEvent(event);
    const bool inFrame = SearchFrame().contains(point);
    if (inFrame != searchFrameHot_) {
        searchFrameHot_ = inFrame;
        // One pixel more than the frame on each side, because the antialiased outline reaches
        // beyond the rectangle.
        update(SearchFrame().adjusted(-1, -1, 1, 1));
    }
}

void CommentPanelHeader::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && clearMark_.contains(event->position().toPoint())) {
        OnClearMark();
        return;
    }
    NavPanelContainer::mouseReleaseEvent(event);
}

void CommentPanelHeader::leaveEvent(QEvent* event) {
    NavPanelContainer::leaveEvent(event);
    if (clearMarkHot_ || searchFrameHot_) {
        // Both flags are cleared together, since no further move arrives to reset them once the
        // mouse is outside.
        clearMarkHot_ = searchFrameHot_ = false;
        update();
    }
}

void CommentPanelHeader::OnClearMark() {
    if (searchBox_->text().isEmpty())
        return;
    // Clearing the edit does not emit returnPressed, so the panel has to be told separately.
    searchBox_->clear();
    if (view_)
        view_->ClearSearch();
}
