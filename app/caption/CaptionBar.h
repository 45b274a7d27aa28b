// CaptionBar: the caption band of the frameless main window: the program logo at the left
// (a press shows the home page), the document tab strip in the middle, and the buttons
// "More Settings", "Minimize", "Maximize" and "Close" at the right. The free parts of the
// band move the window (not while it is maximised), and a double-click there maximises or
// restores it. The window buttons act on the caption's window; "More Settings" asks its
// owner for the main menu.
#pragma once

#include <QAbstractButton>
#include <QWidget>

class CaptionTabBar;

// One of the caption's window buttons: a glyph on a plate that shows the hover colour.
class CaptionButton : public QAbstractButton {
    Q_OBJECT
public:
    enum class Kind { MoreSettings, Minimize, Maximize, Close };
    static constexpr int kSize = 32;

    CaptionButton(Kind kind, QWidget* parent);
    Kind GetKind() const { return kind_; }
    QSize sizeHint() const override { return QSize(kSize, kSize); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    Kind kind_;
    bool hover_ = false;
};

class CaptionBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 46;
    static constexpr int kLogoLeft = 16;
    static constexpr int kButtonSpacing = 8;
    static constexpr int kRightMargin = 20;
    static constexpr int kStripButtonGap = 40;
    // Command ids of the buttons.
    static constexpr int kMoreSettingsCommand = 34361;
    static constexpr int kMinimizeCommand = 137;
    static constexpr int kMaximizeCommand = 138;
    static constexpr int kCloseCommand = 139;

    explicit CaptionBar(QWidget* parent = nullptr);

    CaptionTabBar* Tabs() const { return tabs_; }
    CaptionButton* Button(CaptionButton::Kind kind) const;
    QRect LogoRect() const { return logo_; }
    QSize sizeHint() const override;

signals:
    void HomeRequested();
    // The main menu belongs under this screen point (the button's centre, one pixel below it).
    void MainMenuRequested(QPoint globalPosition);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // The logo takes the keyboard focus before the tabs: Enter or Space shows the home page.
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void Relayout();
    void ToggleMaximised();

    CaptionTabBar* tabs_ = nullptr;
    CaptionButton* buttons_[4] = {};
    QRect logo_;
};
