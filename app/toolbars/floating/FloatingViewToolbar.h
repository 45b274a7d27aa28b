// FloatingViewToolbar: the small card that floats next to a text selection in a page view:
// seven icon buttons (Highlight, Underline, Strikeout, note, link, bookmark, Copy), a
// divider, one labelled button ("Translation" as built) and the arrow of its menu, which
// offers the AI actions on the selection: Translation, Explain and Summary. A click hands the
// button's (or the chosen entry's) command to the tool that made the toolbar; the labelled
// button and the menu are offered disabled, with the reason, while their commands have no
// service in this version. Escape, losing the focus and a press anywhere else in the program
// (the tool pane, another panel) hide it.
//
// It is a child of the page view. The card fills the window less a 6-pixel margin (its
// contents margins) that the toolbar leaves unpainted; the view paints the card's shadow
// there through its overlay shadows. UI thread only.
#pragma once

#include <QWidget>

#include <functional>
#include <vector>

#include "ui/IconList.h"

class FloatingViewToolbar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDefaultLabelledCommand = 34694;
    static constexpr int kMargin = 6;  // the shadow's margin around the card
    // The shadow the view paints around the card: the default shadow, at the card's corners.
    static constexpr int kShadowKind = 1;
    static constexpr float kShadowRadius = 3.0f;
    static constexpr int kDivider = 7;
    static constexpr int kLabelled = 8;
    static constexpr int kMenuArrow = 9;
    static constexpr int kIconButtons = 7;

    // The commands of the icon buttons, by index.
    static constexpr int kCommands[kIconButtons] = {32917, 32918, 32919, 32922, 32924, 32923, 57634};
    // The entries of the labelled button's menu: Translation, Explain, Summary.
    static constexpr int kMenuCommands[] = {34694, 34695, 34696};

    using CommandSink = std::function<void(int command)>;
    FloatingViewToolbar(QWidget* view, CommandSink run, int labelledCommand = kDefaultLabelledCommand);
    ~FloatingViewToolbar() override;

    // The buttons laid out: the last one's right and bottom + 10.
    QSize GetIdealSize();
    // Rectangle i of the layout (0..6 icon buttons, 7 the divider, 8 the labelled button, 9 the
    // arrow of its menu).
    QRect ButtonRect(int index) const;
    int HotIndex() const { return hot_; }
    // The command of a button index; 0 for the divider, the menu's arrow or an index out of range.
    int CommandOf(int index) const;
    // False for a button whose command this version cannot run: it is shown faded, its
    // tooltip says why, and a click on it does nothing.
    bool IsCommandAvailable(int index) const;

    // The rectangle, of the given size, beside the selection's bounding box and inside the
    // bounds, on the side of the box nearer the pointer (margin: the shadow's).
    static QRect PlaceNear(const QRect& anchor, QPoint pointer, QSize size, const QRect& bounds, int margin);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    // While shown: a press outside the toolbar hides it.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Layout();
    void LoadImages();
    int IndexAt(QPoint point) const;
    QString Label() const;
    // Opens the labelled button's menu under its arrow and runs the entry chosen.
    void ShowMenu();
    // Why the index's command cannot run; empty when it can.
    const QString& ReasonOf(int index) const;

    CommandSink run_;
    int labelledCommand_;
    QString labelledReason_;  // why the labelled command cannot run; empty when it can
    QString menuReason_;      // why the menu's commands cannot run; empty when they can
    IconList images_;
    QImage labelImage_;
    std::vector<QRect> rects_;
    int hot_ = -1;
    QPoint pressPoint_{-1, -1};
};
