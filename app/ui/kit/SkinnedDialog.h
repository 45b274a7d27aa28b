// SkinnedDialog: a frameless dialog that paints its own caption band (the window
// title and a close box), its outline and rounded corners, in the theme's colours. The band
// drags the dialog (the window system moves it), the close box and Esc reject it, and a lone
// Alt press is swallowed. Subclasses paint their client part in PaintClient. On a screen
// smaller than the dialog, the dialog shrinks to it and its client part scrolls.
//
// The client part follows one look: the window background, a rule along its top edge, texts
// in the dialog label looks (AddPaintedText) and rounded frames around edit boxes
// (FrameEdit), all coloured from the theme at every paint.
#pragma once

#include <QDialog>
#include <QPointer>

#include <vector>

#include "ui/kit/DialogLabel.h"

class QPainter;
class ScreenFitScroller;

class SkinnedDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kCaptionHeight = 50;
    static constexpr int kFrameWidth = 4;
    static constexpr int kCornerRadius = 6;

    explicit SkinnedDialog(QWidget* parent = nullptr);

    // The close box (24 x 24, centred in the caption band near the right edge).
    QRect CloseBox() const;
    bool IsCloseBoxHot() const { return closeHot_; }
    // The part below the caption band, inside the frame.
    QRect ClientArea() const;
    // The margins that keep a layout of the client part clear of the caption band and frame,
    // with some room inside them.
    QMargins ClientMargins() const;
    const ScreenFitScroller& ScreenFit() const { return *fit_; }
    // Keeps the band of this height at the dialog's bottom (its buttons) in view on a screen
    // too small for the dialog; call before it shows.
    void KeepBottomInView(int height);

    // A static text of the client part in one of the dialog label looks.
    DialogLabel* AddPaintedText(const QString& text, DialogLabel::Look look, const QRect& place);
    // A rounded frame around the edit, 2 pixels outside it (reaching right to the right edge
    // of `through` when given, such as the edit's step buttons); filled with the window
    // background when filled.
    void FrameEdit(QWidget* edit, QWidget* through = nullptr, bool filled = false);
    // The frames FrameEdit asked for, in window coordinates, as the next paint draws them.
    std::vector<QRect> EditFrames() const;

protected:
    virtual void PaintClient(QPainter& painter);

    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    struct EditFrameEntry {
        QPointer<QWidget> edit;
        QPointer<QWidget> through;
        bool filled = false;
    };
    static QRect FrameAround(const EditFrameEntry& entry);
    void PaintEditFrames(QPainter& painter) const;

    ScreenFitScroller* fit_;
    std::vector<EditFrameEntry> editFrames_;
    bool closePressed_ = false;
    bool closeHot_ = false;
};
