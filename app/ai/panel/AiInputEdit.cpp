/*
 * Changes how a plain text box treats Enter and the undo keys; everything else goes to
 * QPlainTextEdit.
 */
#include "ai/panel/AiInputEdit.h"

#include <QKeyEvent>

AiInputEdit::AiInputEdit(QWidget* parent) : QPlainTextEdit(parent) { setTabChangesFocus(true); }

bool AiInputEdit::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride && toPlainText().isEmpty()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo) ||
            QKeySequence(key->keyCombination()) == QKeySequence(Qt::CTRL | Qt::Key_Y)) {
            // An ignored override leaves the key to the window's shortcuts; the base class would
            // claim it for the text box.
            event->ignore();
            return true;
        }
    }
    return QPlainTextEdit::event(event);
}

void AiInputEdit::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && sendsOnEnter_ && !(event->modifiers() & Qt::ShiftModifier)) {
        emit SendRequested();
        event->accept();
        return;
    }
    if (enter) {
        // Inserted by hand so that Shift+Enter starts a new paragraph just as Enter does, where
        // the base class would insert a line separator.
        insertPlainText(QStringLiteral("\n"));
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}
