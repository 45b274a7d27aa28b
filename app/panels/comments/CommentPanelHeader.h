// CommentPanelHeader: the header of the Comments panel: its title, a search box with a clear
// mark, and the buttons Options (the import and export menu), Sort, Expand all and Collapse
// all. The buttons but Options are enabled while the list holds comments. Enter in the search
// box shows only the comments whose text holds what was typed; the clear mark empties the box
// and shows them all again.
#pragma once

#include <QRect>

#include "panels/navpanel/NavPanelContainer.h"

class SkinnedEdit;
class CommentsPanel;

class CommentPanelHeader : public NavPanelContainer {
    Q_OBJECT
public:
    static constexpr int kSearchTop = 67;
    static constexpr int kSearchHeight = 32;
    static constexpr int kCommentRowTop = 107;

    CommentPanelHeader(const QString& title, QWidget* parent);

    void SetView(CommentsPanel* view) { view_ = view; }
    void EnableItemButtons(int enable) override;
    SkinnedEdit* SearchBox() const { return searchBox_; }
    QRect ClearMarkRect() const { return clearMark_; }
    // A button's or the Options menu's command, as a click sends it.
    void OnCommand(int id) override;

protected:
    void FillButtonMenu(int id, PopupMenu& menu) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    // The search box's rectangle reaching to the clear mark, grown by 2.
    QRect SearchFrame() const;
    void OnClearMark();

    CommentsPanel* view_ = nullptr;
    SkinnedEdit* searchBox_;
    QRect clearMark_;
    bool clearMarkHot_ = false;
    bool searchFrameHot_ = false;
};
