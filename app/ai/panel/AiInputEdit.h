// AiInputEdit: the question box of the assistant panel. Enter sends (SendRequested), Shift+Enter
// breaks the line; the placeholder shows while it is empty.
#pragma once

#include <QPlainTextEdit>

class AiInputEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit AiInputEdit(QWidget* parent = nullptr);
    // The text without leading and trailing white space.
    QString GetText() const { return toPlainText().trimmed(); }

signals:
    void SendRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
