/*
 * Paints a line edit whose colours depend on whether it holds real text or just its placeholder,
 * and takes over the Enter key. ShowsPlaceholder decides the text colour, while paintEvent draws
 * the placeholder itself only for blank text. The placeholder string is loaded on demand and kept
 * until its number changes.
 */
#include "ui/kit/SkinnedLineEdit.h"

#include <QKeyEvent>
#include <QPainter>

#include "base/lang/LanguageLayer.h"
#include "ui/ThemeManager.h"
#include "ui/kit/ButtonThemeSlots.h"

SkinnedLineEdit::SkinnedLineEdit(QWidget* parent) : QLineEdit(parent) {
    setFrame(false);
    setTextMargins(kPlaceholderIndent, 0, 0, 0);
}

void SkinnedLineEdit::SetPlaceholderId(unsigned id) {
    placeholderId_ = id;
    // An empty cache makes Placeholder load the string for the new number.
    placeholder_.clear();
    update();
}

void SkinnedLineEdit::SetPlainColors(bool plain) {
    plain_ = plain;
    update();
}

QString SkinnedLineEdit::Placeholder() const {
    if (placeholder_.isEmpty())
        placeholder_ = LoadLangString(placeholderId_);
    return placeholder_;
}

bool SkinnedLineEdit::ShowsPlaceholder() const {
    const QString shown = text().trimmed();
    return shown.isEmpty() || shown == Placeholder();
}

QColor SkinnedLineEdit::BackgroundColor() const {
    if (plain_)
        return QColor::fromRgba(kPlainBackground);
    return QColor::fromRgba(ThemeManager::GetInstance()->Color(theme_slot::kControlBackground));
}

QColor SkinnedLineEdit::TextColor() const {
    if (ShowsPlaceholder())
        return QColor::fromRgba(plain_ ? kPlainPlaceholder
                                       : ThemeManager::GetInstance()->Color(button_slot::kMutedText));
    return QColor::fromRgba(plain_ ? kPlainText : ThemeManager::GetInstance()->Color(theme_slot::kDialogTitle));
}

void SkinnedLineEdit::paintEvent(QPaintEvent* event) {
    const QColor background = BackgroundColor();
    const QColor textColor = TextColor();
    {
        QPainter painter(this);
        painter.fillRect(rect(), background);
    }
    // Text equal to the placeholder does not come in here: QLineEdit draws it below, in the muted
    // colour from TextColor.
    if (text().trimmed().isEmpty()) {
        // The placeholder in its muted colour, with the caret while the edit has the focus.
        QPainter painter(this);
        painter.setPen(textColor);
        painter.setFont(font());
        painter.drawText(rect().adjusted(kPlaceholderIndent, 0, 0, 0), Qt::AlignVCenter | Qt::TextSingleLine,
                         Placeholder());
        if (!hasFocus())
            return;
    }
    QPalette colors = palette();
    colors.setColor(QPalette::Base, background);
    colors.setColor(QPalette::Text, textColor);
    // Setting a palette triggers another repaint, so an unchanged one is left alone.
    if (colors != palette())
        setPalette(colors);
    QLineEdit::paintEvent(event);
}

void SkinnedLineEdit::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Emitted by hand because QLineEdit never sees the key, so no validator can hold the
        // signal back. Accepting the event keeps Enter from reaching a parent dialog's default
        // button.
        emit returnPressed();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}
