// CVktEdt_SkinnedDialog: a frameless dialog that paints its own caption band (the window
// title and a close box), its outline and rounded corners, in the theme's colours. The band
// drags the dialog (the window system moves it), the close box and Esc reject it, and a lone
// Alt press is swallowed. Subclasses paint their client part in PaintClient.
#pragma once

#include <QDialog>

class QPainter;

class CVktEdt_SkinnedDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kCaptionHeight = 50;
    static constexpr int kFrameWidth = 4;
    static constexpr int kCornerRadius = 6;

    explicit CVktEdt_SkinnedDialog(QWidget* parent = nullptr);

    // The close box (24 x 24, centred in the caption band near the right edge).
    QRect CloseBox() const;
    bool IsCloseBoxHot() const { return closeHot_; }
    // The part below the caption band, inside the frame.
    QRect ClientArea() const;

protected:
    virtual void PaintClient(QPainter& painter);

    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool closePressed_ = false;
    bool closeHot_ = false;
};
