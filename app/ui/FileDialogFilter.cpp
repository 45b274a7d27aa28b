/*
 * Rewrites name and pattern pairs for Qt's file dialogs: "Text|*.txt||" becomes "Text (*.txt)".
 */
#include "ui/FileDialogFilter.h"

#include <QStringList>

QString OpenDialogFilter(const QString& pairs) {
    const QStringList parts = pairs.split(u'|', Qt::SkipEmptyParts);
    QStringList filters;
    // A last name without patterns is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString patterns = parts.at(i + 1);
        const QString& name = parts.at(i);
        // Avoids showing the patterns twice.
        filters << (name.contains(patterns) ? name : QStringLiteral("%1 (%2)").arg(name, patterns));
    }
    return filters.join(QStringLiteral(";;"));
}
