/*
 * Edits a mark's lines in a plain text box and keeps its colours in step with the theme. MarkText
 * and SetMarkText translate between the CR LF of the mark and the single LF that the box works
 * with. ApplyThemeColors runs on construction, before each paint and whenever the box is enabled
 * or disabled.
 */
#include "page-design/MarkTextBox.h"

#include <QEvent>

#include "ui/ThemeManager.h"
#include "ui/ThemeSlots.h"

namespace {

constexpr char16_t kMarkLineBreak[] = u"\r\n";

}  // namespace

MarkTextBox::MarkTextBox(QWidget* parent) : QPlainTextEdit(parent) {
    setFrameShape(QFrame::NoFrame);
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    document()->setDocumentMargin(4);
    ApplyThemeColors();
}

QString MarkTextBox::MarkText() const {
    QString text = toPlainText();
    text.replace(QLatin1Char('\n'), QString::fromUtf16(kMarkLineBreak));
    return text;
}

void MarkTextBox::SetMarkText(const QString& text) {
    QString shown = text;
    shown.replace(QString::fromUtf16(kMarkLineBreak), QStringLiteral("\n"));
    // CR LF pairs must be gone by now: "a\r\nb" has become "a\nb", whereas replacing the CR first
    // would give "a\n\nb", an extra empty line.
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Setting equal text again would still move the caret and clear the undo history.
    if (shown != toPlainText())
        setPlainText(shown);
}

void MarkTextBox::InsertAtCaret(const QString& text) {
    insertPlainText(text);
    ensureCursorVisible();
}

void MarkTextBox::ApplyThemeColors() {
    const ThemeManager* theme = ThemeManager::GetInstance();
    if (!theme)
        return;
    QPalette colors = palette();
    const QColor base = QColor::fromRgba(
        theme->Color(isEnabled() ? theme_slot::kControlBackground : theme_slot::kControlBackgroundDisabled));
    const QColor text = QColor::fromRgba(theme->Color(theme_slot::kControlText));
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        colors.setColor(group, QPalette::Base, base);
        colors.setColor(group, QPalette::Text, text);
        colors.setColor(group, QPalette::PlaceholderText, QColor::fromRgba(theme->Color(theme_slot::kPlaceholderText)));
    }
    colors.setColor(QPalette::Disabled, QPalette::Text,
                    QColor::fromRgba(theme->Color(theme_slot::kControlTextDisabled)));
    // paintEvent calls this method, and setting a palette asks for another paint, so an
    // unconditional call would keep the box repainting.
    if (colors != palette())
        setPalette(colors);
}

void MarkTextBox::paintEvent(QPaintEvent* event) {
    // The theme may have changed since the last paint.
    ApplyThemeColors();
    QPlainTextEdit::paintEvent(event);
}

void MarkTextBox::changeEvent(QEvent* event) {
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        ApplyThemeColors();
}
