// The drop-downs of the Protect tab's redaction and digital-signature buttons: a small
// rounded window with a header, a column of entries with line pictures and separator lines.
// A click on an entry sends its command to the main window and hides the drop-down. An
// entry whose command nothing in the program takes (the signature features this version
// lacks) is drawn muted, never lit, does nothing, and its tooltip says why. The redaction
// drop-down counts the document's pending marks each time it opens; applying them is offered
// only when there are any.
// Losing the focus, Escape or a click outside hides the window; a click on its own checked
// button leaves it open.
#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <span>

class ProtectMenuPopup : public QWidget {
    Q_OBJECT
public:
    enum class Row { Header, Entry, Separator };
    // One row: entries carry a picture, a text and a command.
    struct RowSpec {
        Row kind;
        int picture;  // 1 letter T, 2 page, 3 shield with tick, 4 magnifier, 5 sun, 6 panel, 7 information, 10 tick
        const char* text;
        int command;
    };
    static constexpr int kHeaderHeight = 22;
    static constexpr int kSeparatorHeight = 9;
    static constexpr int kEntryHeight = 34;
    static constexpr int kTop = 4;

    // The redaction drop-down (220 x 252) and the digital-signature one (230 x 329).
    static ProtectMenuPopup* CreateRedaction(QWidget* parent);
    static ProtectMenuPopup* CreateSignature(QWidget* parent);

    // Whether a command can run now; by default the command router of the main window says.
    using Availability = std::function<bool(int command)>;
    void SetAvailability(Availability available) { available_ = std::move(available); }
    // Where a chosen command goes; by default to the main window's router.
    using CommandSink = std::function<void(int command)>;
    void SetCommandSink(CommandSink sink) { sink_ = std::move(sink); }

    // The entry row under a client point, -1 for none (header, separators and the margin
    // hit nothing).
    int RowAt(QPoint point) const;
    // The top of a row.
    int RowTop(int row) const;
    int RowCount() const { return static_cast<int>(rows_.size()); }
    int CommandOf(int row) const;
    // The pending marks of the active document, read each time the drop-down is shown.
    using PendingCount = std::function<int()>;
    void SetPendingCount(PendingCount count) { pendingCount_ = std::move(count); }
    int ShownPendingCount() const { return pending_; }
    // Whether a chosen command is already in effect, so that choosing it sends nothing (the
    // redaction tool chosen again).
    using AlreadyActive = std::function<bool(int command)>;
    void SetAlreadyActive(AlreadyActive active) { alreadyActive_ = std::move(active); }
    // Whether a press outside the window, at a screen point, leaves it open (a press on the
    // button it belongs to).
    using KeepOpenAt = std::function<bool(QPoint global)>;
    void SetKeepOpenAt(KeepOpenAt keep) { keepOpenAt_ = std::move(keep); }
    bool IsRowAvailable(int row) const;
    int HoverRow() const { return hover_; }

protected:
    ProtectMenuPopup(QWidget* parent, QSize size, std::span<const RowSpec> rows, QString title, QString word,
                     QString unavailable);
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void PaintPicture(class QPainter& painter, int picture, QRectF box) const;

    std::span<const RowSpec> rows_;
    QString title_;
    QString word_;
    QString unavailable_;
    int hover_ = -1;
    Availability available_;
    CommandSink sink_;
    PendingCount pendingCount_;
    AlreadyActive alreadyActive_;
    KeepOpenAt keepOpenAt_;
    int pending_ = 0;
};
