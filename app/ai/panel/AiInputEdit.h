// AiInputEdit: the question and text boxes of the assistant panel. In a box that sends, Enter
// sends (SendRequested) and Shift+Enter breaks the line; in the others Enter breaks the line.
// The placeholder shows while it is empty. While it is empty the undo and redo keys pass on
// to the window, where they undo the document.
#pragma once

#include <QPlainTextEdit>

class AiInputEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit AiInputEdit(QWidget* parent = nullptr);
    // The text without leading and trailing white space.
    QString GetText() const { return toPlainText().trimmed(); }
    void SetSendsOnEnter(bool sends) { sendsOnEnter_ = sends; }

signals:
    void SendRequested();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool sendsOnEnter_ = true;
};
