// BatchFileList: the file list of the multi-file task dialog. One row per file with its
// name, folder, real size and processing state (waiting, running with its percent, done,
// failed with the reason as tooltip); a hovered waiting row shows move up, move down, open
// folder and remove. Rows are selected with Ctrl (toggle) and Shift (the range from the last
// pressed row), dragged to a new place, and scrolled. While a run goes the rows stay where
// they are: reordering and removing are locked.
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class QScrollBar;

class BatchFileItem {
public:
    enum Button : int { kMoveUp = 0, kMoveDown = 1, kOpenFolder = 2, kRemove = 3, kNoButton = -1 };
    enum Selection : int { kNormal = 0, kHovered = 1, kSelected = 2 };

    explicit BatchFileItem(QString path);

    const QString& Path() const { return path_; }
    int State() const { return state_; }
    int Progress() const { return progress_; }
    const QString& Reason() const { return reason_; }
    int SelectionMark() const { return selection_; }
    qint64 Size() const { return size_; }
    QRect Rect() const { return rect_; }
    QRect ButtonRect(int button) const { return buttons_[static_cast<size_t>(button)]; }

    void SetRect(const QRect& rect);
    void SetState(int state, const QString& reason = {});
    void SetProgress(int percent) { progress_ = percent; }
    void SetSelection(int selection) { selection_ = selection; }
    void SetHoveredButton(int button) { hoveredButton_ = button; }
    int HoveredButton() const { return hoveredButton_; }
    int HitButton(const QPoint& point) const;

private:
    QString path_;
    qint64 size_ = 0;
    QRect rect_;
    int selection_ = kNormal;
    int state_ = 0;
    int progress_ = 0;
    QString reason_;
    std::array<QRect, 4> buttons_{};
    int hoveredButton_ = kNoButton;
};

class BatchFileList : public QWidget {
    Q_OBJECT
public:
    static constexpr int kItemHeight = 56;
    static constexpr int kItemGap = 4;
    static constexpr int kMargin = 4;
    static constexpr int kDragThreshold = 8;

    explicit BatchFileList(QWidget* parent = nullptr);
    ~BatchFileList() override;

    // Adds the file unless a row has exactly this path; true when a row was added.
    bool AddFile(const QString& path);
    int Count() const { return static_cast<int>(items_.size()); }
    const BatchFileItem& Item(int index) const { return *items_[static_cast<size_t>(index)]; }
    QStringList Paths() const;
    // Row states of a run, by position.
    void SetState(int index, int state, const QString& reason = {});
    void SetProgress(int index, int percent);
    // Every row back to waiting, for a new run.
    void ResetStates();
    // While locked, rows can be neither moved nor removed.
    void SetLocked(bool locked);
    bool IsLocked() const { return locked_; }
    void SetEmptyImage(const QImage& image) { emptyImage_ = image; }
    void ApplyTheme() { update(); }

    // Row operations, as the row buttons and the mouse do them.
    void MoveRow(int index, int delta);
    void RemoveRow(int index);
    // Opens the row's folder; by default through the desktop's file manager.
    void SetFolderOpener(std::function<void(const QString& path)> opener) { folderOpener_ = std::move(opener); }

signals:
    void RowsChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool event(QEvent* event) override;

private:
    QRect InnerRect() const;
    void Layout();
    void UpdateScrollBar();
    void ScrollTo(int offset);
    int RowAt(const QPoint& point) const;
    void ClearSelection();
    void PaintRow(QPainter& painter, const BatchFileItem& item, int index, bool hovered) const;
    void PaintButtons(QPainter& painter, const BatchFileItem& item, int index) const;
    void UpdateDropTarget(const QPoint& point);
    void Drop();

    std::vector<std::unique_ptr<BatchFileItem>> items_;
    QScrollBar* scrollBar_;
    int scrollOffset_ = 0;  // 0 or negative
    int hovered_ = -1;
    int pressed_ = -1;
    int anchor_ = -1;
    QPoint downPoint_;
    QPoint lastPoint_;
    bool dragging_ = false;
    std::vector<int> dragRows_;
    int dropAfter_ = -2;  // the row dragged rows go after; -1: the top; -2: none yet
    bool locked_ = false;
    QImage emptyImage_;
    std::function<void(const QString& path)> folderOpener_;
};
