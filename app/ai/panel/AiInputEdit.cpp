#include "ai/panel/AiInputEdit.h"

#include <QKeyEvent>

AiInputEdit::AiInputEdit(QWidget* parent) : QPlainTextEdit(parent) { setTabChangesFocus(true); }

void AiInputEdit::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && sendsOnEnter_ && !(event->modifiers() & Qt::ShiftModifier)) {
        emit SendRequested();
        event->accept();
        return;
    }
    if (enter) {
        insertPlainText(QStringLiteral("\n"));
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}
