// CVktEdt_PromptDlg: the program's question box: a caption it paints itself with a close
// box, a message of one or more lines, OK and Cancel. DoModal answers 1 for OK and 2 for
// Cancel, the close box or Esc. A notice (ShowNotice) has OK alone. It opens centred on its
// parent's window.
#pragma once

#include <QDialog>
#include <QFont>
#include <QRect>
#include <vector>

#include "dialogs/DialogLook.h"

class QPushButton;

class CVktEdt_PromptDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 676;
    static constexpr int kCaptionHeight = 50;
    static constexpr int kLineGap = 8;

    CVktEdt_PromptDlg(const QString& title, const QString& message, QWidget* parent = nullptr);
    int DoModal();
    // The message with OK alone, for what the user only takes note of.
    static void ShowNotice(const QString& title, const QString& message, QWidget* parent);

    // The caption: the title, or the dialog's own window text when the title is empty.
    QString CaptionText() const;
    const QString& Message() const { return message_; }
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

    QString title_;
    QString message_;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    CloseBoxTracker closeBox_;
};
