/*
 * Applies a font to a dialog and its direct children, and cuts message text into lines.
 */
#include "ui/DialogText.h"

#include <QWidget>

void ApplyDialogFontToChildren(QWidget* dialog, const QFont& font) {
    if (!dialog)
        return;
    dialog->setFont(font);
    for (QWidget* child : dialog->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        child->setFont(font);
}

QStringList SplitTextAtCrLf(const QString& text, bool skipEmpty) {
    QStringList lines;
    // Needed because split() would turn an empty text into one empty line.
    if (text.isEmpty())
        return lines;
    for (const QString& line : text.split(QStringLiteral("\r\n")))
        if (!skipEmpty || !line.isEmpty())
            lines << line;
    return lines;
}
