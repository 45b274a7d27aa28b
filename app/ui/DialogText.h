// Small helpers of the dialogs: the shared dialog font and message texts split in lines.
#pragma once

#include <QFont>
#include <QStringList>

class QWidget;

// Gives the dialog and its direct children the font.
void ApplyDialogFontToChildren(QWidget* dialog, const QFont& font);
// The text's lines, split at every CR LF; with skipEmpty empty lines are left out (so a
// trailing CR LF adds an empty last line only without it).
QStringList SplitTextAtCrLf(const QString& text, bool skipEmpty);
