// RestartDialog: tells the user that a new interface language takes effect after a restart and
// offers "Restart Now" (accept) or "Later" (reject). It paints its own title band with the
// title "Attention", a close box, a notice sign and the message, whose lines split at CR LF.
#pragma once

#include <QDialog>
#include <QRect>

#include "dialogs/DialogLook.h"

class PushButton;
class QLabel;

class RestartDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 442;
    static constexpr int kMessageId = 1219;
    static constexpr int kPictureId = 1372;
    static constexpr int kBandHeight = 48;

    explicit RestartDialog(QWidget* parent = nullptr);

    QString Title() const { return title_; }
    QString Message() const;
    QRect CloseBox() const;
    QRect TitleBand() const { return QRect(0, 0, width(), kBandHeight); }
    QRect PictureArea() const;
    QRect MessageArea() const;
    PushButton* RestartButton() const { return restart_; }
    PushButton* LaterButton() const { return later_; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QString title_;
    QLabel* message_ = nullptr;
    PushButton* restart_ = nullptr;
    PushButton* later_ = nullptr;
    CloseBoxTracker closeBox_;
};

// Shows the dialog; true when the user chose "Restart Now".
bool AskToRestart(QWidget* parent);
