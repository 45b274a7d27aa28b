// PromptDialog: the program's message box: a caption it paints itself with a close
// box, a message of one or more lines, OK and Cancel (and at times a third answer between
// them). DoModal answers 1 for OK and 2 for Cancel, the close box or Esc. A notice (ShowNotice) has OK alone, a question (Ask) both,
// and a prompt for a value (AddEntry) a one-line entry under the message. It opens centred
// on its parent's window. Every message and prompt of the program goes through it; only the
// file pickers are the desktop's.
#pragma once

#include <QDialog>
#include <QFont>
#include <QRect>
#include <vector>

#include "dialogs/DialogLook.h"

class QLineEdit;
class QPushButton;

class PromptDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 676;
    static constexpr int kCaptionHeight = 50;
    static constexpr int kLineGap = 8;

    PromptDialog(const QString& title, const QString& message, QWidget* parent = nullptr);
    int DoModal();
    // The message with OK alone, for what the user only takes note of.
    static void ShowNotice(const QString& title, const QString& message, QWidget* parent);
    // The message with OK and Cancel; true for OK.
    static bool Ask(const QString& title, const QString& message, QWidget* parent);
    // A one-line entry holding text below the message, which takes the focus; the box grows
    // by its height. Call once, before the box is shown.
    QLineEdit* AddEntry(const QString& text);
    // A third answer between OK and Cancel (OK moves left to make room): the button ends the
    // box with answer. Call once, before the box is shown.
    QPushButton* AddMiddleButton(const QString& text, int answer);
    QLineEdit* Entry() const { return entry_; }

    // The caption: the title, or the dialog's own window text when the title is empty.
    QString CaptionText() const;
    const QString& Message() const { return message_; }
    // Replaces the message; the box takes the height the new one needs.
    void SetMessage(const QString& message);
    QRect CloseBox() const;
    QRect MessageArea() const;
    QPushButton* OkButton() const { return ok_; }
    QPushButton* CancelButton() const { return cancel_; }

    // Where the message's lines (split at CR LF) are drawn: each wrapped to the width, the
    // next starting kLineGap pixels below the one before.
    static std::vector<QRect> LayoutMessage(const QString& message, const QRect& area, const QFont& font);

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QFont MessageFont() const;
    // The height the message needs, the buttons along the bottom.
    void FitToMessage();

    QString title_;
    QString message_;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QLineEdit* entry_ = nullptr;
    CloseBoxTracker closeBox_;
};
