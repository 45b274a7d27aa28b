// ColorPopup: the small modal popup in which the user picks a colour from a grid of
// 91 swatches, an optional "Transparency" bar or, through "Other Color...", the standard
// colour dialog. It opens under its anchor (kept on the screen), follows the pointer and the
// arrow keys, chooses on a click, Space or Enter, and closes on Esc or a click elsewhere.
#pragma once

#include <QColor>
#include <QDialog>
#include <QRect>

#include <functional>

class ColorPopup : public QDialog {
    Q_OBJECT
public:
    // Asks for a colour for "Other Color..."; an invalid colour means cancelled.
    using OtherColorChooser = std::function<QColor(const QColor& current, QWidget* parent)>;

    // anchor: the screen rectangle of the control the popup belongs to.
    ColorPopup(QWidget* parent, const QRect& anchor, bool showTransparency);

    // In: the current colour, preselecting its swatch; out: the chosen colour.
    void SetColor(const QColor& color) { color_ = color; }
    QColor Color() const { return color_; }
    // In: preselects "Transparency"; out: true when it was chosen.
    void SetTransparent(bool transparent) { transparent_ = transparent; }
    bool IsTransparent() const { return transparent_; }
    void SetOtherColorChooser(OtherColorChooser chooser) { chooseOther_ = std::move(chooser); }

    // Places the popup, preselects a cell and runs it: Accepted when a colour or
    // "Transparency" was chosen; after Rejected the colour and the flag are unchanged.
    int DoModal();

    int HoverCell() const { return hover_; }
    bool ShowsTransparency() const { return showTransparency_; }
    // Where the popup goes for an anchor on a screen area.
    static QPoint PlaceUnder(const QRect& anchor, const QSize& size, const QRect& screen);

signals:
    // The popup closed because of a left click outside it, at this screen point.
    void OutsideClicked(QPoint globalPosition);

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void SetHover(int cell);
    void Choose(int cell);

    QRect anchor_;
    bool showTransparency_ = false;
    QColor color_ = Qt::black;
    bool transparent_ = false;
    int hover_ = 0;
    OtherColorChooser chooseOther_;
};
